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
inline std::int64_t RoundToWhole(double value) noexcept {
#if defined(__SSE2__) && defined(__x86_64__)
  return _mm_cvtsd_si64(_mm_set_sd(value));
#elif defined(__SSE2__)  // 32-bit x86: out of range gives −2^31
  return _mm_cvtsd_si32(_mm_set_sd(value));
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

// The digits of n < 10^8, one a byte, the most significant in the lowest.
inline std::uint64_t EightDigits(std::uint32_t n) {
  return kFourDigits[n / 10000] | static_cast<std::uint64_t>(kFourDigits[n % 10000]) << 32;
}

// 8 × the number of leading zeros of the eight digits: the zero bytes at the
// low end. The bit set in the last byte keeps one digit of "0".
inline unsigned ZeroBits(std::uint64_t digits) {
  return static_cast<unsigned>(std::countr_zero(digits | std::uint64_t{1} << 56)) & ~7u;
}

// Negative amounts and those of eight digits (only from out-of-range texts).
inline int FormatLongAmount(std::int64_t whole, char* out) {
  // Outside the contract: no three texts give an amount of 10^8 or more in
  // magnitude (OutOfRangeTest), so coverage never sees this taken.
  if (whole <= -kLimit || whole >= kLimit) whole = 0;  // GCOVR_EXCL_BR_LINE
  char* start = out;
  if (whole < 0) {
    *start++ = '-';
    whole = -whole;
  }
  const std::uint64_t digits = EightDigits(static_cast<std::uint32_t>(whole));
  const unsigned zero_bits = ZeroBits(digits);
  const std::uint64_t text = (digits + 0x3030303030303030ull) >> zero_bits;
  std::memcpy(start, &text, sizeof text);  // the bytes above the digits are NUL
  const int length = static_cast<int>(start - out) + 8 - static_cast<int>(zero_bits >> 3);
  out[length] = '\0';
  return length;
}

inline int FormatAmount(double value, char* out) {
  const std::int64_t whole = RoundToWhole(value);
  // Coverage: every file that includes this has a copy; the link keeps one
  // (AmountText.cpp's, which takes both ways), the others never run.
  if (static_cast<std::uint64_t>(whole) >= 10000000) [[unlikely]]  // GCOVR_EXCL_BR_LINE
    return FormatLongAmount(whole, out);
  // Seven digits at most: the first of the eight is a zero, so the shifted
  // text always ends in a NUL byte within the eight stored.
  const std::uint64_t digits = EightDigits(static_cast<std::uint32_t>(whole));
  const unsigned zero_bits = ZeroBits(digits);
  const std::uint64_t text = (digits + 0x3030303030303030ull) >> zero_bits;
  std::memcpy(out, &text, sizeof text);
  return 8 - static_cast<int>(zero_bits >> 3);
}

}  // namespace kavrel::amount_text
