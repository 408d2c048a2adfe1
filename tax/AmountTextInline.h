// The body of FormatAmount, inline for filling the ten result slots. FormatAmount
// (AmountText.h) is the contract; this is the same function.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "tax/ExtendedPrecision.h"

namespace kavrel::amount_text {

static_assert(std::endian::native == std::endian::little,
              "the digit packing writes the first digit to the lowest byte");

inline constexpr std::int64_t kLimit = 100000000;  // 10^8: eight digits at most

// The nearest whole number, ties to even: the conversion rounds in the
// current rounding mode, which is to nearest (the default, never changed).
// Out of range or NaN gives a value outside ±kLimit.
inline std::int64_t RoundToWhole(double value) {
#if defined(__SSE2__)
  return _mm_cvtsd_si64(_mm_set_sd(value));
#else
  return std::llrint(value);
#endif
}

// The four decimal digits of every number below 10^4, one a byte, the most
// significant in the lowest byte.
inline constexpr std::array<std::uint32_t, 10000> kFourDigits = [] {
  std::array<std::uint32_t, 10000> table{};
  for (std::uint32_t n = 0; n < 10000; ++n)
    table[n] = n / 1000 | (n / 100 % 10) << 8 | (n / 10 % 10) << 16 | (n % 10) << 24;
  return table;
}();

inline int FormatAmount(double value, char* out) {
  std::int64_t whole = RoundToWhole(value);
  if (whole <= -kLimit || whole >= kLimit) whole = 0;  // outside the contract
  char* start = out;
  if (whole < 0) {
    *start++ = '-';
    whole = -whole;
  }
  const auto n = static_cast<std::uint32_t>(whole);
  const std::uint64_t digits =
      kFourDigits[n / 10000] | static_cast<std::uint64_t>(kFourDigits[n % 10000]) << 32;
  // Leading zeros are the zero bytes at the low end; the bit set in the last
  // byte keeps one digit of "0" and spares a branch.
  const int zeros = std::countr_zero(digits | std::uint64_t{1} << 56) / 8;
  const std::uint64_t text = (digits + 0x3030303030303030ull) >> (8 * zeros);
  std::memcpy(start, &text, sizeof text);  // the bytes above the digits are NUL
  const int length = static_cast<int>(start - out) + 8 - zeros;
  out[length] = '\0';
  return length;
}

}  // namespace kavrel::amount_text
