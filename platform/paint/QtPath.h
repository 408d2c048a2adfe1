// The one conversion of paths between their bytes and Qt's strings: from
// here on a path is bytes, and text only where a person reads it.
#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace kavrel {

// A path's bytes as text to show (captions, messages), never to name a file
// with: decoded as the file system's names are (UTF-8), every byte that does
// not decode and every control character (a line feed, NUL, a line
// separator) shown as U+FFFD, so that a name is never a line break.
QString PathForDisplay(std::string_view path);

// The bytes of the file a Qt string names (a name the file dialog gives):
// the one conversion from text to a path. From here on the path is bytes.
std::string PathBytes(const QString& name);

}  // namespace kavrel
