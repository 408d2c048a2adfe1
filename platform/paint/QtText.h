// CP932 texts to and from Qt's strings.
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

}  // namespace kavrel
