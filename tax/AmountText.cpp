#include "tax/AmountText.h"

#include <cstdint>

#include "tax/ExtendedPrecision.h"

namespace kavrel {
namespace {

// Adding and subtracting 2^52 rounds a double of magnitude below 2^52 to an
// integer in the current rounding mode, which is to nearest, ties to even.
// Doubles are SSE operations on x86-64, and without -ffast-math the compiler
// may not fold (x + c) - c.
double RoundHalfEven(double magnitude) {
  constexpr double kTwo52 = 4503599627370496.0;
  return (magnitude + kTwo52) - kTwo52;
}

}  // namespace

int FormatAmount(double value, char* out) {
  bool negative = value < 0;
  double magnitude = negative ? -value : value;
  if (!(magnitude < 1e8)) magnitude = 0;  // outside the contract; NaN too
  std::uint32_t whole = static_cast<std::uint32_t>(RoundHalfEven(magnitude));
  char digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  int length = 0;
  if (negative && !(count == 1 && digits[0] == '0')) out[length++] = '-';
  while (count > 0) out[length++] = digits[--count];
  out[length] = '\0';
  return length;
}

}  // namespace kavrel
