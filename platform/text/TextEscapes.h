// Texts that come from outside (arguments, input lines) made safe to show
// in a message and to carry in the machine-readable formats.
#pragma once

#include <string>
#include <string_view>

namespace kavrel {

// Appends `text` for quoting inside a message: the control bytes 0x00-0x1F
// and 0x7F as \xHH (two upper-case hex digits), a backslash and a double
// quote each preceded by a backslash, every other byte as it is.
void AppendEscapedEcho(std::string_view text, std::string& out);
// The same as a string of its own.
std::string EscapedEcho(std::string_view text);

// `message` with its control bytes (0x00-0x1F and 0x7F) as \xHH, every other
// byte as it is: what a terminal is given of a message, so that no byte of
// it can move the cursor, retitle the window or start an escape sequence.
std::string EscapedControls(std::string_view message);

// `text` as well-formed UTF-8: every ill-formed sequence (each maximal part
// of a sequence that cannot be completed, or a lone byte) is replaced by
// U+FFFD; well-formed text comes back unchanged.
std::string WellFormedUtf8(std::string_view text);

}  // namespace kavrel
