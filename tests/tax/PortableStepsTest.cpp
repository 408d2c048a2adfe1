// The portable format's fused steps (a product less a whole number, a
// quotient by a whole number, a product plus a double, each ending in a
// double) against the chains of operations they stand for, operation by
// operation in the portable format and, on x86, in the x87 unit too. The
// operands reach far beyond any case: every exponent the steps take, signs,
// zeros, subnormals, divisors and factors on both sides of the steps' limits,
// and sums on and next to rounding ties and cancellations.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "tax/ExtendedPrecision.h"
#include "tax/RateScheduleInline.h"

namespace kavrel {
namespace {

using Bits = std::uint64_t;

// The same double, the sign of a zero included.
::testing::AssertionResult SameDouble(double fused, double chain) {
  if (std::bit_cast<Bits>(fused) == std::bit_cast<Bits>(chain))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << std::hexfloat << fused << " where the operations give " << chain;
}

// Random doubles with a chosen exponent and sign; their significands are
// random, or patterns that put sums and products on ties: few bits set, all
// bits set, or set only at the top and the bottom.
class Operands {
 public:
  explicit Operands(std::uint64_t seed) : random_(seed) {}

  double WithExponent(int exponent) {
    Bits fraction = random_() & kFraction;
    switch (random_() % 4) {
      case 0:
        fraction &= fraction << 7 & fraction << 19;
        break;  // sparse
      case 1:
        fraction |= kFraction >> (random_() % 53);
        break;  // a run of ones
      case 2:
        fraction = (random_() % 2) << 51 | (random_() % 8);
        break;
      default:
        break;
    }
    const auto field = static_cast<Bits>(exponent + 1023) << 52;
    return std::bit_cast<double>(Sign() | field | fraction);
  }
  double Exponent(int least, int most) {
    return WithExponent(std::uniform_int_distribution<int>(least, most)(random_));
  }
  double Subnormal() { return std::bit_cast<double>(Sign() | ((random_() & kFraction) | 1)); }
  double Zero() { return std::bit_cast<double>(Sign()); }
  std::int32_t Whole() {
    switch (random_() % 4) {
      case 0:
        return static_cast<std::int32_t>(random_());
      case 1:
        return Pick({1, -1, 2047, -2047, 2048, -2048, 2049, 4095, -4096,
                     std::numeric_limits<std::int32_t>::max(),
                     std::numeric_limits<std::int32_t>::min()});
      default:
        return std::uniform_int_distribution<std::int32_t>(-2100, 2100)(random_);
    }
  }
  int Between(int least, int most) {
    return std::uniform_int_distribution<int>(least, most)(random_);
  }
  bool OneIn(int n) { return random_() % static_cast<unsigned>(n) == 0; }

 private:
  static constexpr Bits kFraction = (Bits{1} << 52) - 1;
  Bits Sign() { return (random_() & 1) << 63; }
  std::int32_t Pick(std::initializer_list<std::int32_t> values) {
    return values.begin()[random_() % values.size()];
  }
  std::mt19937_64 random_;
};

constexpr int kRounds = 400000;

TEST(PortableSteps, TaxOnShareIsItsProductLessSubtrahend) {
  Operands operands(1);
  for (int i = 0; i < kRounds; ++i) {
    double share;
    switch (i % 5) {
      // Products in the normal range of doubles, on both sides of the
      // limits of the one step, and zeros.
      case 0:
        share = operands.Exponent(-1015, 1023);
        break;
      case 1:
        share = operands.Between(0, 1) ? operands.Exponent(-905, -895) : operands.Exponent(55, 65);
        break;
      case 2:
        share = operands.Zero();
        break;
      default:
        share = std::abs(operands.Exponent(-2, 62));
        break;  // every bracket, both limits
    }
    const int bracket = schedule::ExceededBounds(share);
    const double chain = schedule::PortableTaxByOperations(share, bracket);
    ASSERT_TRUE(SameDouble(schedule::TaxOnShareIn<PortableExtended>(share), chain))
        << std::hexfloat << share;
#if defined(KAVREL_HAS_X87_EXTENDED)
    ASSERT_TRUE(SameDouble(schedule::TaxOnShareIn<long double>(share), chain))
        << std::hexfloat << share;
#endif
  }
}

TEST(PortableSteps, QuotientIsItsDivision) {
  Operands operands(2);
  for (int i = 0; i < kRounds; ++i) {
    const double a = i % 9 == 0 ? operands.Zero() : operands.Exponent(-900, 900);
    std::int32_t d = operands.Whole();
    if (d == 0) d = 3;
    const double chain = static_cast<double>(PortableExtended(a) / PortableExtended(d));
    ASSERT_TRUE(SameDouble(PortableExtended::QuotientToDouble(a, d), chain))
        << std::hexfloat << a << " / " << std::dec << d;
#if defined(KAVREL_HAS_X87_EXTENDED)
    ASSERT_TRUE(SameDouble(static_cast<double>(static_cast<long double>(a) / d), chain))
        << std::hexfloat << a << " / " << std::dec << d;
#endif
  }
}

// c × t + u in one go as by the operations and, on x86, as in the x87 unit.
// Sums beyond the normal range of doubles are outside the domain and pass.
::testing::AssertionResult ProductPlusAsItsChain(std::int32_t c, double t, double u) {
  const double chain =
      static_cast<double>(PortableExtended(c) * PortableExtended(t) + PortableExtended(u));
  if (!std::isfinite(chain) || (chain != 0 && std::abs(chain) < 0x1p-1022))
    return ::testing::AssertionSuccess();
  ::testing::AssertionResult result =
      SameDouble(PortableExtended::ProductPlusToDouble(c, t, u), chain);
#if defined(KAVREL_HAS_X87_EXTENDED)
  const long double x87 = static_cast<long double>(c) * t + static_cast<long double>(u);
  if (result) result = SameDouble(static_cast<double>(x87), chain);
#endif
  if (!result) result << " for " << c << " × " << std::hexfloat << t << " + " << u;
  return result;
}

TEST(PortableSteps, ProductPlusIsItsMultiplicationAndAddition) {
  Operands operands(3);
  for (int i = 0; i < kRounds; ++i) {
    const std::int32_t c = i % 13 == 0 ? 0 : operands.Whole();
    const int t_exponent = operands.Between(-950, 850);
    double t = operands.WithExponent(t_exponent);
    // u's last place from far below c × t's to far above it, most of them
    // close, where the two overlap and the sum rounds or cancels.
    const int offset =
        operands.OneIn(4) ? operands.Between(-1200, 1200) : operands.Between(-80, 80);
    const int u_exponent = std::clamp(t_exponent + offset, -1000, 900);
    double u = operands.WithExponent(u_exponent);
    switch (i % 11) {
      case 0:
        u = operands.Zero();
        break;
      case 1:
        t = operands.Zero();
        break;
      case 2:
        t = operands.Subnormal();
        break;
      case 3:
        u = std::bit_cast<double>(std::bit_cast<Bits>(u) | Bits{1} << 63);
        break;
      case 4:
        u = -static_cast<double>(c) * t;
        break;  // cancels to nothing or to the lost bits
      default:
        break;
    }
    ASSERT_TRUE(ProductPlusAsItsChain(c, t, u));
  }
}

// Sums whose 64-bit rounding carries into the next power of two: u all ones
// in 53 bits, c × t just below one of u's last places, at or past the tie
// with the 64 bits all ones; with the sum's top bit in either place.
TEST(PortableSteps, ProductPlusCarryingIntoThePowerOfTwoIsItsAddition) {
  for (const int exponent : {-900, -3, 0, 40, 800}) {
    for (const std::int32_t c : {1, 2, 3, 1024, -1, -3}) {
      for (const double below : {0x1p-12, 0x1p-13, 0x1p-11, 0x1.8p-12}) {
        for (const double top : {0x1.fffffffffffffp52, 0x1.fffffffffffffp53}) {
          const double sign = c < 0 ? -1 : 1;
          const double t = std::ldexp(sign * (1 - below) / c, exponent);
          const double u = std::ldexp(sign * top, exponent);
          ASSERT_TRUE(ProductPlusAsItsChain(c, t, u));
        }
      }
    }
  }
}

}  // namespace
}  // namespace kavrel
