// CP932 texts to and from Qt's strings, and the one conversion of paths
// between their bytes and Qt's strings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QString>

namespace kavrel {

// Decodes CP932; undecodable characters show as U+FFFD.
QString FromCp932(std::string_view cp932);
// Encodes as CP932; nothing when a character has no CP932 code.
std::optional<std::string> ToCp932(const QString& text);

// A path's bytes as text to show (captions, messages), never to name a file
// with: decoded as the file system's names are (UTF-8), every byte that does
// not decode and every control character (a line feed, NUL, a line
// separator) shown as U+FFFD, so that a name is never a line break.
QString PathForDisplay(std::string_view path);

// The bytes of the file a Qt string names (a name the file dialog gives):
// the one conversion from text to a path. From here on the path is bytes.
std::string PathBytes(const QString& name);

}  // namespace kavrel
