// Each extended format of the build, operation by operation, against the
// exact model: the schedule's bounds, rates and subtrahends, the amounts of
// the worked cases, and operands whose exact result lies on a rounding tie or
// next to one. Where both formats exist (x86) every test runs in both, so the
// portable one is checked in every build.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tax/CaseComputation.h"
#include "tax/ExtendedPrecision.h"
#include "tax/RateScheduleInline.h"
#include "tests/tax/ExactModel.h"
#include "tests/tax/ExtendedFormats.h"

namespace kavrel {
namespace {

using exact::Binary;
using exact::kExtendedBits;
using exact::Uint128;

template <class E>
class ExtendedFormat : public ::testing::Test {};
TYPED_TEST_SUITE(ExtendedFormat, ExtendedFormats, ExtendedFormatName);

// A value of the format with its exact value in the model.
template <class E>
struct Operand {
  E Value;
  Binary Exact;
};

template <class E>
Operand<E> Of(double value) {
  return {E(value), exact::FromDouble(value)};
}

std::string Describe(const Binary& value) {
  std::ostringstream out;
  exact::PrintTo(value, &out);
  return out.str();
}

// The value equals the model's, and so does its rounding to a double.
template <class E>
::testing::AssertionResult AsTheModel(const E& value, const Binary& model) {
  if (ExactValue(value) != model)
    return ::testing::AssertionFailure()
           << Describe(ExactValue(value)) << " where the model has " << Describe(model);
  // The model's zero has no sign; ZerosHaveTheirSigns checks those.
  const double stored = static_cast<double>(value);
  const bool same = model.Mantissa == 0 ? stored == 0
                                        : std::bit_cast<std::uint64_t>(stored) ==
                                              std::bit_cast<std::uint64_t>(exact::Store(model));
  if (!same)
    return ::testing::AssertionFailure()
           << "as a double " << stored << " where the model has " << exact::Store(model);
  return ::testing::AssertionSuccess();
}

// The four operations on a and b, each against the model.
template <class E>
::testing::AssertionResult OperationsAsTheModel(const Operand<E>& a, const Operand<E>& b) {
  const auto failed = [&](const char* operation, ::testing::AssertionResult result) {
    return ::testing::AssertionFailure() << Describe(a.Exact) << " " << operation << " "
                                         << Describe(b.Exact) << ": " << result.message();
  };
  if (auto r = AsTheModel(a.Value * b.Value, exact::Multiply(a.Exact, b.Exact, kExtendedBits)); !r)
    return failed("×", r);
  if (auto r = AsTheModel(a.Value + b.Value, exact::Add(a.Exact, b.Exact, kExtendedBits)); !r)
    return failed("+", r);
  if (auto r = AsTheModel(a.Value - b.Value, exact::Subtract(a.Exact, b.Exact, kExtendedBits)); !r)
    return failed("−", r);
  if (b.Exact.Mantissa != 0) {
    if (auto r = AsTheModel(a.Value / b.Value, exact::Divide(a.Exact, b.Exact, kExtendedBits)); !r)
      return failed("/", r);
  }
  return ::testing::AssertionSuccess();
}

// The schedule's constants, the amounts of the worked cases (exact halves
// among them), their neighbours and the divisors of the computation.
std::vector<double> ScheduleAndWorkedValues() {
  std::vector<double> values = {
      0.10,    0.15,    0.20,    0.25f,   0.30,    0.35,    0.40,      0.45,    0.50f,
      0.55,    0.60,    0.65,    0.70,    350,     1050,    2300,      4300,    7550,
      12550,   20050,   30050,   43550,   61050,   83550,   133550,    76500,   23500,
      11750,   1412.5,  5875,    587.5,   2587.5,  1293.75, 48000,     9999999, 9951999,
      42500,   21250,   3200,    1600,    86000,   9913999, 4956999.5, 3336350, 6405599.5,
      8402025, 95500,   8306525, 1661305, 5146817, 3097245, 67000,     3030245, 1515122.5,
      927036,  4976000, 3349650, 7000.5,  1000001, 152500,  0.5,       1,       0};
  for (const double bound : {7000.0, 14000.0, 25000.0, 40000.0, 65000.0, 100000.0, 150000.0,
                             200000.0, 270000.0, 350000.0, 450000.0, 1000000.0}) {
    values.push_back(bound);
    values.push_back(std::nextafter(bound, 0.0));
    values.push_back(std::nextafter(bound, 2e6));
  }
  for (int divisor = 2; divisor <= 20; ++divisor) values.push_back(divisor);
  values.push_back(9913999.0 / 6);  // one child's share of 1, 3, 9999999
  values.push_back(8306525.0 / 5);
  values.push_back(1029363.499999999883584678173065185546875);  // its tax, just below the half
  const std::size_t count = values.size();
  for (std::size_t i = 0; i < count; ++i) values.push_back(-values[i]);
  return values;
}

TYPED_TEST(ExtendedFormat, OperationsOnTheScheduleAndTheWorkedCasesAsTheModel) {
  using E = TypeParam;
  const std::vector<double> values = ScheduleAndWorkedValues();
  for (const double a : values)
    for (const double b : values) ASSERT_TRUE(OperationsAsTheModel(Of<E>(a), Of<E>(b)));
}

// The product of each share with each rate, less each subtrahend, as the
// schedule forms it: an extended operand that is not a double.
TYPED_TEST(ExtendedFormat, ProductLessSubtrahendAsTheModel) {
  using E = TypeParam;
  const std::vector<double> values = ScheduleAndWorkedValues();
  for (const double share : values) {
    for (const double rate : {0.10, 0.15, 0.20, 0.30, 0.35, 0.40, 0.45, 0.55, 0.60, 0.65, 0.70}) {
      const E product = E(share) * E(rate);
      const Binary exact_product =
          exact::Multiply(exact::FromDouble(share), exact::FromDouble(rate), kExtendedBits);
      ASSERT_TRUE(AsTheModel(product, exact_product)) << share << " × " << rate;
      for (const double subtrahend : {350.0, 7550.0, 83550.0, 133550.0})
        ASSERT_TRUE(OperationsAsTheModel(Operand<E>{product, exact_product}, Of<E>(subtrahend)))
            << share << " × " << rate;
    }
  }
}

// Ties where the bits beyond the smaller operand's shifted significand
// decide: a sum that looks like a tie lies above or below it. The smaller
// operand is B + C, exact in 64 bits.
TYPED_TEST(ExtendedFormat, BitsBeyondFarApartOperandsDecideTheRounding) {
  using E = TypeParam;
  const struct {
    double A, B, C;
    Binary Expected;
  } cases[] = {
      // 1 + 2^-64 is a tie (to 1); what lies beyond it rounds up.
      {1, std::ldexp(1.0, -64), 0, exact::FromInteger(1)},
      {1, std::ldexp(1.0, -64) + std::ldexp(1.0, -116), 0,
       exact::FromParts(false, (Uint128{1} << 63) + 1, -63)},
      {1, std::ldexp(1.0, -64), std::ldexp(1.0, -127),
       exact::FromParts(false, (Uint128{1} << 63) + 1, -63)},
      // 1 − 2^-65 is a tie (to 1); what lies beyond it rounds down.
      {1, -std::ldexp(1.0, -65), 0, exact::FromInteger(1)},
      {1, -(std::ldexp(1.0, -65) + std::ldexp(1.0, -117)), 0,
       exact::FromParts(false, (Uint128{1} << 64) - 1, -64)},
      {1, -std::ldexp(1.0, -65), -std::ldexp(1.0, -128),
       exact::FromParts(false, (Uint128{1} << 64) - 1, -64)},
      // Whole numbers about 2^64: exact, a tie to even each way, 2^64 − 1.
      {std::ldexp(1.0, 63), 1, 0, exact::FromParts(false, (Uint128{1} << 63) + 1, 0)},
      {std::ldexp(1.0, 64), 1, 0, exact::FromParts(false, Uint128{1}, 64)},
      {std::ldexp(1.0, 64), 3, 0, exact::FromParts(false, (Uint128{1} << 62) + 1, 2)},
      {std::ldexp(1.0, 64), -1, 0, exact::FromParts(false, (Uint128{1} << 64) - 1, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Describe(c.Expected));
    const E small = E(c.B) + E(c.C);
    ASSERT_TRUE(AsTheModel(E(c.A) + small, c.Expected));
    ASSERT_TRUE(AsTheModel(small + E(c.A), c.Expected));
    ASSERT_TRUE(AsTheModel(E(c.A) - (E(0.0) - small), c.Expected));
    if (c.C == 0) {  // within the model's 126 bits
      ASSERT_EQ(c.Expected,
                exact::Add(exact::FromDouble(c.A), exact::FromDouble(c.B), kExtendedBits));
    }
  }
  // Beyond the model's reach (more than 126 bits apart) the smaller operand
  // is far below half a unit of the larger, which the sum keeps.
  const E large = E(3.0) * E(1.0 / 3);  // a 64-bit significand
  for (const int exponent : {-70, -130, -200, -1074}) {
    const E tiny(std::ldexp(1.0, exponent));
    ASSERT_EQ(ExactValue(large + tiny), ExactValue(large)) << exponent;
    ASSERT_EQ(ExactValue(large - tiny), ExactValue(large)) << exponent;
    ASSERT_EQ(ExactValue(tiny - large), ExactValue(E(0.0) - large)) << exponent;
  }
}

// A 53-bit high part and the small rest of an exact value of `length` bits
// whose bits below the top 64 are the half, or one unit either side of it.
struct TieOperands {
  double High, Low;
  Binary Exact;
};

TieOperands NearTie(std::mt19937_64& random, int length, int offset, int exponent, bool negative) {
  const int below = length - 64;
  const Uint128 half = Uint128{1} << (below - 1);
  const Uint128 kept = (Uint128{1} << 63) | (random() & ((std::uint64_t{1} << 63) - 1));
  Uint128 rest = half;
  if (offset < 0) rest -= 1;
  if (offset > 0) rest += 1;
  const Uint128 value = kept << below | rest;
  const int cut = length - 53;
  const Uint128 high = value >> cut << cut;
  const double high_part =
      std::ldexp(static_cast<double>(static_cast<std::uint64_t>(high >> cut)), cut + exponent);
  const double low_part =
      std::ldexp(static_cast<double>(static_cast<std::uint64_t>(value - high)), exponent);
  return {negative ? -high_part : high_part, negative ? -low_part : low_part,
          exact::FromParts(negative, value, exponent)};
}

// Sums and differences of two doubles whose exact result is a tie at 64
// bits or one unit of its last bits away from one, in both directions.
TYPED_TEST(ExtendedFormat, SumsOnAndNextToTiesAsTheModel) {
  using E = TypeParam;
  std::mt19937_64 random(16);
  for (int i = 0; i < 30000; ++i) {
    const int length = 65 + i % 4;
    const int offset = length == 65 ? 0 : i / 4 % 3 - 1;  // 65 bits: the tie alone
    const int exponent = static_cast<int>(random() % 80) - 70;
    const TieOperands t = NearTie(random, length, offset, exponent, (i & 1) != 0);
    const Binary expected =
        exact::Add(exact::FromDouble(t.High), exact::FromDouble(t.Low), kExtendedBits);
    ASSERT_EQ(exact::Add(exact::FromDouble(t.High), exact::FromDouble(t.Low), 200), t.Exact);
    ASSERT_TRUE(AsTheModel(E(t.High) + E(t.Low), expected)) << i;
    ASSERT_TRUE(AsTheModel(E(t.Low) + E(t.High), expected)) << i;
    ASSERT_TRUE(AsTheModel(E(t.High) - E(-t.Low), expected)) << i;
    ASSERT_TRUE(OperationsAsTheModel(Of<E>(t.High), Of<E>(t.Low))) << i;
  }
}

// Products of two odd 33-bit numbers have 65 or 66 bits: a tie at 64 bits
// or one unit next to one. Both occur often enough here.
TYPED_TEST(ExtendedFormat, ProductsOnAndNextToTiesAsTheModel) {
  using E = TypeParam;
  std::mt19937_64 random(1992);
  int ties = 0;
  for (int i = 0; i < 30000; ++i) {
    const std::uint64_t a = (std::uint64_t{1} << 32) | (random() & 0xffffffff) | 1;
    const std::uint64_t b = (std::uint64_t{1} << 32) | (random() & 0xffffffff) | 1;
    if ((static_cast<Uint128>(a) * b) >> 65 == 0) ++ties;
    const double x = std::ldexp(static_cast<double>(a), static_cast<int>(random() % 60) - 50);
    const double y = std::ldexp(static_cast<double>(b), static_cast<int>(random() % 60) - 50);
    ASSERT_TRUE(OperationsAsTheModel(Of<E>(x), Of<E>(i % 2 == 0 ? y : -y))) << x << ", " << y;
  }
  EXPECT_GT(ties, 5000);
}

// Quotients by the divisors of the computation and by other doubles; none
// is a tie, those with a small divisor lie within a few units of one.
TYPED_TEST(ExtendedFormat, QuotientsAsTheModel) {
  using E = TypeParam;
  std::mt19937_64 random(2);
  std::uniform_int_distribution<int> whole(0, 20'000'000);
  std::uniform_real_distribution<double> amount(-2e7, 2e7);
  for (int i = 0; i < 40000; ++i) {
    const double dividend = i % 2 == 0 ? whole(random) : amount(random);
    const double divisor = i % 4 < 2 ? static_cast<double>(i % 41 - 20) : amount(random) / 3;
    if (divisor == 0) continue;
    ASSERT_TRUE(OperationsAsTheModel(Of<E>(dividend), Of<E>(divisor)))
        << dividend << " / " << divisor;
  }
}

// Extended operands that are not doubles (products) in the steps that
// follow them, and their rounding to a double, on ties at 53 bits too.
TYPED_TEST(ExtendedFormat, ExtendedOperandsAndTheirRoundingToADoubleAsTheModel) {
  using E = TypeParam;
  std::mt19937_64 random(93);
  std::uniform_real_distribution<double> amount(-2e7, 2e7);
  for (int i = 0; i < 20000; ++i) {
    const double a = amount(random), b = amount(random) / 7, c = amount(random);
    const E product = E(a) * E(b);
    const Binary exact_product =
        exact::Multiply(exact::FromDouble(a), exact::FromDouble(b), kExtendedBits);
    ASSERT_TRUE(OperationsAsTheModel(Operand<E>{product, exact_product}, Of<E>(c)));
    const E other = E(c) * E(b);
    const Binary exact_other =
        exact::Multiply(exact::FromDouble(c), exact::FromDouble(b), kExtendedBits);
    ASSERT_TRUE(AsTheModel(product + other, exact::Add(exact_product, exact_other, kExtendedBits)));
    ASSERT_TRUE(
        AsTheModel(product - other, exact::Subtract(exact_product, exact_other, kExtendedBits)));
  }
  // 64-bit values whose last 11 bits are the half of a double's last unit,
  // or one unit of the extended format either side of it; all ones above
  // them carry into the next power of two.
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t high = (std::uint64_t{1} << 52) | (random() >> 12);
    if (i % 100 == 0) high = (std::uint64_t{1} << 53) - 1;
    const std::uint64_t rest = 0x400 + static_cast<std::uint64_t>(i % 3) - 1;
    const int exponent = static_cast<int>(random() % 100) - 80;
    const double high_part = std::ldexp(static_cast<double>(high), 11 + exponent);
    const double low_part = std::ldexp(static_cast<double>(rest), exponent);
    const E value = E(high_part) + E(low_part);  // exact
    const Binary exact_value = exact::FromParts(false, Uint128{high} << 11 | rest, exponent);
    ASSERT_TRUE(AsTheModel(value, exact_value)) << i;
    ASSERT_TRUE(AsTheModel(E(0.0) - value, exact::Subtract(Binary{}, exact_value, kExtendedBits)));
  }
}

TYPED_TEST(ExtendedFormat, DoublesAndWholeNumbersConvertExactly) {
  using E = TypeParam;
  const double doubles[] = {0.0,
                            -0.0,
                            1.0,
                            -1.0,
                            0.1,
                            std::numeric_limits<double>::max(),
                            -std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::denorm_min(),
                            -std::numeric_limits<double>::denorm_min(),
                            std::nextafter(std::numeric_limits<double>::min(), 0.0),
                            1029363.499999999883584678173065185546875,
                            9999999};
  for (const double d : doubles) {
    const E x(d);
    ASSERT_EQ(ExactValue(x), exact::FromDouble(d)) << d;
    ASSERT_EQ(SignBit(x), std::signbit(d)) << d;
    // Subnormal doubles come in as normal extended values; back to a double
    // only zero and the normal range are converted (no case reaches others).
    if (d != 0 && std::fabs(d) < std::numeric_limits<double>::min()) continue;
    const double back = static_cast<double>(x);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(d)) << d;
  }
  for (const std::int32_t n :
       {0, 1, -1, 2, 10, -9, 9500, 9999999, -999999, std::numeric_limits<std::int32_t>::max(),
        std::numeric_limits<std::int32_t>::min()}) {
    ASSERT_EQ(ExactValue(E(n)), exact::FromInteger(n)) << n;
    ASSERT_EQ(SignBit(E(n)), n < 0) << n;
  }
}

TYPED_TEST(ExtendedFormat, ConversionToA32BitIntegerTruncates) {
  using E = TypeParam;
  const struct {
    E Value;
    std::int32_t Expected;
  } cases[] = {
      {E(0.0), 0},
      {E(-0.0), 0},
      {E(0.5), 0},
      {E(-0.5), 0},
      {E(1.99999), 1},
      {E(-1.99999), -1},
      {E(3.0), 3},
      {E(2147483646.0) + E(0.5), 2147483646},
      {E(-2147483647.0) - E(0.5), -2147483647},
      {E(2147483647.0) - E(std::ldexp(1.0, -32)), 2147483646},  // not a double
      {E(1.0) - E(std::ldexp(1.0, -64)), 0},
      {E(-2147483647.0), -2147483647},
      {E(std::ldexp(1.0, -80)), 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<std::int32_t>(c.Value), c.Expected) << Describe(ExactValue(c.Value));
}

TYPED_TEST(ExtendedFormat, ComparisonsOrderValuesAndEqualTheZeros) {
  using E = TypeParam;
  const E one(1.0);
  const E above_one = one + E(std::ldexp(1.0, -63));  // no double lies between
  const E below_one = one - E(std::ldexp(1.0, -64));
  const E ordered[] = {E(-2147483648.0),
                       E(-1.0) - E(std::ldexp(1.0, -63)),
                       E(-1.0),
                       E(-0.5),
                       E(-std::ldexp(1.0, -1074)),
                       E(0.0),
                       E(std::ldexp(1.0, -1074)),
                       E(0.5),
                       below_one,
                       one,
                       above_one,
                       E(2147483647.0)};
  const std::size_t count = std::size(ordered);
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t j = 0; j < count; ++j) {
      ASSERT_EQ(ordered[i] < ordered[j], i < j) << i << ", " << j;
      ASSERT_EQ(ordered[i] <= ordered[j], i <= j) << i << ", " << j;
      ASSERT_EQ(ordered[i] >= ordered[j], i >= j) << i << ", " << j;
      ASSERT_EQ(ordered[i] > ordered[j], i > j) << i << ", " << j;
      ASSERT_EQ(ordered[i] == ordered[j], i == j) << i << ", " << j;
    }
  }
  EXPECT_TRUE(E(0.0) == E(-0.0));
  EXPECT_FALSE(E(0.0) < E(-0.0));
  EXPECT_FALSE(E(-0.0) < E(0.0));
  EXPECT_TRUE(E(-0.0) >= E(0.0));
}

// Zeros carry the sign IEEE arithmetic gives them, to nearest: an exact
// zero sum of opposite operands is +0, −0 only from −0 + −0; products and
// quotients take the sign of the operands; the double keeps it.
TYPED_TEST(ExtendedFormat, ZerosHaveTheirSigns) {
  using E = TypeParam;
  const E zero(0.0), negative_zero(-0.0), x(1412.5), product = E(1661305.0) * E(0.70);
  const struct {
    E Value;
    bool Negative;
    const char* What;
  } cases[] = {
      {zero + zero, false, "0 + 0"},
      {zero + negative_zero, false, "0 + −0"},
      {negative_zero + zero, false, "−0 + 0"},
      {negative_zero + negative_zero, true, "−0 + −0"},
      {zero - zero, false, "0 − 0"},
      {negative_zero - zero, true, "−0 − 0"},
      {zero - negative_zero, false, "0 − −0"},
      {x - x, false, "x − x"},
      {E(0.0) - x + x, false, "−x + x"},
      {product - product, false, "p − p"},
      {(E(0.0) - product) + product, false, "−p + p"},
      {zero * E(-1.0), true, "0 × −1"},
      {negative_zero * E(-1.0), false, "−0 × −1"},
      {negative_zero * E(3), true, "−0 × 3"},
      {E(0) * E(-2), true, "0 × −2 (whole numbers)"},
      {zero / E(-1), true, "0 / −1"},
      {negative_zero / E(2), true, "−0 / 2"},
      {negative_zero / E(-0.5), false, "−0 / −0.5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SignBit(c.Value), c.Negative) << c.What;
    EXPECT_EQ(std::signbit(static_cast<double>(c.Value)), c.Negative) << c.What;
    EXPECT_EQ(static_cast<double>(c.Value), 0.0) << c.What;
  }
}

// A zero from a long chain of steps is still a zero that leaves a sum
// unchanged and orders below the least magnitude.
TYPED_TEST(ExtendedFormat, ZerosFromChainsOfStepsStayZeros) {
  using E = TypeParam;
  const E tiny(std::numeric_limits<double>::denorm_min());
  E zero = E(0.0) * E(1e300);
  for (int i = 0; i < 100; ++i)
    zero = i % 3 == 0 ? zero * zero : i % 3 == 1 ? zero / tiny : zero * tiny;
  EXPECT_EQ(ExactValue(zero + E(1.5)), exact::FromDouble(1.5));
  EXPECT_EQ(ExactValue(E(-1.5) + zero), exact::FromDouble(-1.5));
  EXPECT_EQ(ExactValue(tiny - zero), exact::FromDouble(std::numeric_limits<double>::denorm_min()));
  EXPECT_TRUE(zero < tiny);
  EXPECT_TRUE(zero > E(0.0) - tiny);
  EXPECT_EQ(static_cast<double>(zero), 0.0);
}

// The schedule and the whole computation in each format: the worked cases,
// shares as the computation forms them, and a spread of all inputs.
TYPED_TEST(ExtendedFormat, ScheduleAndCaseComputationAsTheModel) {
  using E = TypeParam;
  std::mt19937_64 random(20240601);
  std::uniform_int_distribution<int> whole(0, 10'037'499);
  std::uniform_int_distribution<int> divisor(1, 20);
  for (int i = 0; i < 100000; ++i) {
    const double share = static_cast<double>(whole(random)) / divisor(random);
    ASSERT_EQ(schedule::TaxOnShareIn<E>(share), exact::TaxOnShare(share, kExtendedBits)) << share;
    ASSERT_EQ(schedule::TaxOnShareIn<E>(-share), exact::TaxOnShare(-share, kExtendedBits)) << share;
  }
  std::vector<std::int32_t> properties = {1,      48000,   85505,   100000, 226320,
                                          241275, 3097245, 8402025, 9999999};
  for (std::int32_t p = 1; p <= 9999999; p += 9973) properties.push_back(p);
  for (const std::int32_t p : properties) {
    for (std::int32_t s = 0; s <= 1; ++s) {
      for (std::int32_t c = 0; c <= 10; ++c) {
        const CaseAmounts amounts = ComputeAmountsIn<E>(s, c, p);
        const auto model = exact::CaseAmounts(s, c, p, kExtendedBits);
        for (std::size_t slot = 0; slot < model.size(); ++slot)
          ASSERT_EQ(amounts.Value[slot], model[slot])
              << s << "," << c << "," << p << " slot " << slot;
      }
    }
  }
}

// The least shares that the schedule's contract takes in every format: from
// a magnitude of 2^-1018, where the lowest bracket's tax is still a normal
// double, upwards (below it the portable format gives no subnormal tax).
TYPED_TEST(ExtendedFormat, ScheduleFromTheLeastShareOfItsContract) {
  using E = TypeParam;
  std::mt19937_64 random(1018);
  std::uniform_real_distribution<double> scale(1.0, 16.0);
  std::vector<double> shares = {0x1p-1018, std::nextafter(0x1p-1018, 1.0)};
  for (int i = 0; i < 1000; ++i) shares.push_back(0x1p-1018 * scale(random));
  for (const double share : shares) {
    ASSERT_EQ(schedule::TaxOnShareIn<E>(share), exact::TaxOnShare(share, kExtendedBits))
        << std::hexfloat << share;
    ASSERT_EQ(schedule::TaxOnShareIn<E>(-share), exact::TaxOnShare(-share, kExtendedBits))
        << std::hexfloat << share;
  }
}

#if defined(KAVREL_HAS_X87_EXTENDED)
// Bit for bit, signs of zeros included, the two formats give the same
// amounts, within the input ranges and outside them (as a case file can
// hold them: negative children give negative and −0 amounts).
TEST(ExtendedFormats, PortableAmountsAreTheX87AmountsBitForBit) {
  std::mt19937 random(15);
  std::uniform_int_distribution<std::int32_t> property(-999999, 9999999);
  for (int i = 0; i < 200000; ++i) {
    const std::int32_t s = i % 10, c = i % 109 - 9, p = i % 7 == 0 ? i % 3 - 1 : property(random);
    const CaseAmounts portable = ComputeAmountsIn<PortableExtended>(s, c, p);
    const CaseAmounts x87 = ComputeAmountsIn<long double>(s, c, p);
    for (int slot = 0; slot < ResultSlots::kCount; ++slot)
      ASSERT_EQ(std::bit_cast<std::uint64_t>(portable.Value[slot]),
                std::bit_cast<std::uint64_t>(x87.Value[slot]))
          << s << "," << c << "," << p << " slot " << slot;
  }
}
#endif

}  // namespace
}  // namespace kavrel
