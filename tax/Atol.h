// The conversion of a precondition text to a number, shared by the input
// validation and the computation.
#pragma once

#include <cstdint>

namespace kavrel {

// Skips the white-space bytes 9-13 and 32, takes one optional '+' or '-', then
// decimal digits up to the first other byte, in 32-bit signed arithmetic
// (wrapping, never undefined). A text without digits, the empty text
// included, gives 0; the rest of the text is ignored. `text` is NUL-terminated.
std::int32_t atol(const char* text);

}  // namespace kavrel
