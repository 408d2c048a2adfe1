#include "tax/AmountText.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "tax/ExtendedPrecision.h"

namespace kavrel {
namespace {

static_assert(std::endian::native == std::endian::little,
              "the digit packing writes the first digit to the lowest byte");

// Adding and subtracting 2^52 rounds a double of magnitude below 2^52 to an
// integer in the current rounding mode, which is to nearest, ties to even.
// Doubles are SSE operations on x86-64, and without -ffast-math the compiler
// may not fold (x + c) - c.
double RoundHalfEven(double magnitude) {
  constexpr double kTwo52 = 4503599627370496.0;
  return (magnitude + kTwo52) - kTwo52;
}

// The eight decimal digits of a number below 10^8, one a byte, the most
// significant in the lowest byte: the number is split into two 4-digit
// halves, each into two 2-digit quarters, each into two digits, all lanes at
// once. The multiplications by 10486 / 2^20 and 103 / 2^10 divide exactly by
// 100 and 10 in the ranges of their lanes.
std::uint64_t EightDigits(std::uint32_t value) {
  std::uint64_t lanes = value / 10000 | (static_cast<std::uint64_t>(value % 10000) << 32);
  std::uint64_t high = ((lanes * 10486) >> 20) & 0x0000007F0000007Full;
  lanes = high | ((lanes - high * 100) << 16);
  high = ((lanes * 103) >> 10) & 0x000F000F000F000Full;
  return high | ((lanes - high * 10) << 8);
}

}  // namespace

int FormatAmount(double value, char* out) {
  const bool negative = value < 0;
  double magnitude = negative ? -value : value;
  if (!(magnitude < 1e8)) magnitude = 0;  // outside the contract; NaN too
  const auto whole = static_cast<std::uint32_t>(RoundHalfEven(magnitude));
  const std::uint64_t digits = EightDigits(whole);
  // Leading zeros are the zero bytes at the low end; "0" keeps one digit.
  const int zeros = whole == 0 ? 7 : std::countr_zero(digits) / 8;
  const std::uint64_t text = (digits + 0x3030303030303030ull) >> (8 * zeros);
  char* start = out;
  if (negative && whole != 0) *start++ = '-';
  std::memcpy(start, &text, sizeof text);  // the bytes above the digits are NUL
  const int length = static_cast<int>(start - out) + 8 - zeros;
  out[length] = '\0';
  return length;
}

}  // namespace kavrel
