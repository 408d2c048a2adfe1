// The extended formats this build has, for tests that run in each of them:
// our portable one always, and the x87 unit's where long double is that
// format (so on x86 every build compares both, whichever one it computes in).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <type_traits>

#include "tax/ExtendedPrecision.h"
#include "tests/tax/ExactModel.h"

namespace kavrel {

#if defined(KAVREL_HAS_X87_EXTENDED)
using ExtendedFormats = ::testing::Types<PortableExtended, long double>;
#else
using ExtendedFormats = ::testing::Types<PortableExtended>;
#endif

// Names the formats in the names of typed tests.
struct ExtendedFormatName {
  template <class E>
  static std::string GetName(int) {
    return std::is_same_v<E, PortableExtended> ? "Portable" : "X87";
  }
};

// The exact value of an extended number, as the model holds it (zero
// unsigned), and the sign bit, which tells the two zeros apart.
inline exact::Binary ExactValue(const PortableExtended& x) {
  return exact::FromParts(x.Negative(), x.Significand(), x.Exponent());
}
inline bool SignBit(const PortableExtended& x) { return x.Negative(); }

#if defined(KAVREL_HAS_X87_EXTENDED)
inline exact::Binary ExactValue(long double x) {
  if (x == 0) return exact::Binary{};
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(x), &exponent);
  const auto mantissa = static_cast<unsigned long long>(std::ldexp(fraction, 64));
  return exact::FromParts(std::signbit(x), mantissa, exponent - 64);
}
inline bool SignBit(long double x) { return std::signbit(x); }
#endif

}  // namespace kavrel

namespace kavrel::exact {

// How GoogleTest shows a value of the model: ±mantissa × 2^exponent.
inline void PrintTo(const Binary& value, std::ostream* out) {
  std::string digits;
  Uint128 m = value.Mantissa;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
    m /= 10;
  } while (m != 0);
  *out << (value.Negative ? "-" : "") << digits << " × 2^" << value.Exponent;
}

}  // namespace kavrel::exact
