// The conversion of a precondition text to a number, shared by the input
// validation and the computation, and the white space it skips.
#pragma once

#include <cstdint>

namespace kavrel {

// White space as atol skips it, and so wherever the program reads texts
// (the case file, blank fields, result slots, batch lines): the bytes 9-13
// (tab, line feed, vertical tab, form feed, carriage return) and 32 (space),
// held in a char or an unsigned char. No other value is, a byte of 0x80 or
// more included.
constexpr bool IsWhiteSpace(int byte) { return byte == 32 || (byte >= 9 && byte <= 13); }

// Skips white space, takes one optional '+' or '-', then decimal digits up to
// the first other byte, in 32-bit signed arithmetic (wrapping, never
// undefined). A text without digits, the empty text included, gives 0; the
// rest of the text is ignored. `text` is NUL-terminated.
std::int32_t atol(const char* text);

}  // namespace kavrel
