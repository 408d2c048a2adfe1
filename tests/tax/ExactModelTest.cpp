// The exact model checked against the hardware's own rounding of single
// operations, so that the checks of the computation rest on a sound model.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tax/ExtendedPrecision.h"
#include "tests/tax/ExactModel.h"

namespace kavrel::exact {
namespace {

#if defined(KAVREL_HAS_X87_EXTENDED)
long double ToExtended(const Binary& value) {
  const long double magnitude = std::ldexp(
      static_cast<long double>(static_cast<unsigned long long>(value.Mantissa)), value.Exponent);
  return value.Negative ? -magnitude : magnitude;
}
#endif

TEST(ExactModel, RatesAreTheNearestDoubles) {
  EXPECT_EQ(NearestDouble(70, 100), 0.70);
  EXPECT_EQ(NearestDouble(15, 100), 0.15);
  EXPECT_EQ(NearestDouble(10, 100), 0.10);
  EXPECT_EQ(NearestDouble(1, 3), 1.0 / 3.0);
  EXPECT_EQ(NearestDouble(-2, 3), -2.0 / 3.0);
}

TEST(ExactModel, TiesRoundToEven) {
  // 2^53 + 1 and 2^53 + 3 lie halfway between doubles.
  const Binary odd_tie = FromInteger((std::int64_t{1} << 53) + 1);
  const Binary even_tie = FromInteger((std::int64_t{1} << 53) + 3);
  EXPECT_EQ(Store(odd_tie), 9007199254740992.0);
  EXPECT_EQ(Store(even_tie), 9007199254740996.0);
  // 5 / 2 with a two-bit significand is 2.5 → 2; 7 / 2 → 3.5 → 4.
  EXPECT_EQ(ToDouble(Divide(FromInteger(5), 2, 2)), 2.0);
  EXPECT_EQ(ToDouble(Divide(FromInteger(7), 2, 2)), 4.0);
}

// Random operands of the sizes the computation meets; each operation must
// round exactly as the hardware does: with doubles (53 bits) everywhere, and
// with the x87 unit (64 bits) where long double is its format.
TEST(ExactModel, SingleOperationsRoundAsTheHardware) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> amount(-2e7, 2e7);
  std::uniform_int_distribution<int> divisor(-10, 10);
  for (int i = 0; i < 100000; ++i) {
    const double a = amount(random);
    const double b = i % 3 == 0 ? std::round(amount(random)) : amount(random) / 7;
    int d = divisor(random);
    if (d == 0) d = 3;
    ASSERT_EQ(ToDouble(Multiply(FromDouble(a), FromDouble(b), kDoubleBits)), a * b);
    ASSERT_EQ(ToDouble(Add(FromDouble(a), FromDouble(b), kDoubleBits)), a + b);
    ASSERT_EQ(ToDouble(Divide(FromDouble(a), d, kDoubleBits)), a / d);
    ASSERT_EQ(ToDouble(Divide(FromDouble(a), FromDouble(b), kDoubleBits)), a / b);
#if defined(KAVREL_HAS_X87_EXTENDED)
    const long double xa = a, xb = b;
    ASSERT_EQ(ToExtended(Multiply(FromDouble(a), FromDouble(b), kExtendedBits)), xa * xb);
    ASSERT_EQ(ToExtended(Add(FromDouble(a), FromDouble(b), kExtendedBits)), xa + xb);
    ASSERT_EQ(ToExtended(Subtract(FromDouble(a), FromDouble(b), kExtendedBits)), xa - xb);
    ASSERT_EQ(ToExtended(Divide(FromDouble(a), d, kExtendedBits)), xa / d);
    ASSERT_EQ(ToExtended(Divide(FromDouble(a), FromDouble(b), kExtendedBits)), xa / xb);
    // A 64-bit result stored as a double, as the computation stores amounts.
    ASSERT_EQ(Store(Divide(FromDouble(a), d, kExtendedBits)), static_cast<double>(xa / d));
#endif
  }
}

}  // namespace
}  // namespace kavrel::exact
