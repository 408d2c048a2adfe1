// Where the extended format matters: cases whose texts change when every step
// is rounded straight to a double. They are found here with the exact model,
// independently of the program, and the program must follow the 64-bit model.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "tax/CaseComputation.h"
#include "tax/RateSchedule.h"
#include "tests/tax/ExactModel.h"

namespace kavrel {
namespace {

using Amounts = std::array<double, ResultSlots::kCount>;

// The slots a straight-double computation may show differently: the taxes and
// what follows from them.
constexpr int kSensitiveSlots = (1 << 4) | (1 << 6) | (1 << 7) | (1 << 8) | (1 << 9);

// Bit i set where the two computations show slot i differently.
int DifferingSlots(const Amounts& a, const Amounts& b) {
  int mask = 0;
  for (std::size_t i = 0; i < ResultSlots::kCount; ++i)
    if (std::nearbyint(a[i]) != std::nearbyint(b[i])) mask |= 1 << i;
  return mask;
}

// Every step of the computation done in plain doubles.
double StraightTax(double share) {
  struct Row {
    double Bound, Rate, Subtrahend;
  };
  static const Row kRows[] = {
      {1000000, 0.70, 133550}, {450000, 0.65, 83550}, {350000, 0.60, 61050}, {270000, 0.55, 43550},
      {200000, 0.50, 30050},   {150000, 0.45, 20050}, {100000, 0.40, 12550}, {65000, 0.35, 7550},
      {40000, 0.30, 4300},     {25000, 0.25, 2300},   {14000, 0.20, 1050},   {7000, 0.15, 350},
  };
  for (const Row& row : kRows)
    if (share > row.Bound) return share * row.Rate - row.Subtrahend;
  return share * 0.10;
}

Amounts StraightAmounts(int s, int c, int p) {
  const double property = p;
  const double deduction = (s + c) * 9500 + 48000;
  const double taxable = property - deduction < 0 ? 0 : property - deduction;
  const double spouse_share = s != 0 ? taxable / 2 : 0;
  const double spouse_tax = StraightTax(spouse_share);
  const double child_share = c == 0 ? 0 : s == 0 ? taxable / c : taxable / 2 / c;
  const double child_tax = StraightTax(child_share);
  const double total = c * child_tax + spouse_tax;
  const double reduction = (total == 0 || s == 0) ? 0 : total / 2;
  const double net = total - reduction < 0 ? 0 : total - reduction;
  return {property,    deduction, taxable, spouse_share, spouse_tax,
          child_share, child_tax, total,   reduction,    net};
}

Amounts ProgramAmounts(int s, int c, int p) {
  const CaseAmounts amounts = ComputeAmounts(s, c, p);
  Amounts out;
  for (std::size_t i = 0; i < ResultSlots::kCount; ++i) out[i] = amounts.Value[i];
  return out;
}

// The 53-bit model is the plain-double computation, so the model's roundings
// can be trusted for both widths.
TEST(ExtendedVsDouble, ModelOfStraightDoublesMatchesPlainDoubles) {
  for (int p = 1; p <= 9999999; p += 7919)
    for (int s = 0; s <= 1; ++s)
      for (int c = 0; c <= 10; ++c)
        ASSERT_EQ(StraightAmounts(s, c, p), exact::CaseAmounts(s, c, p, exact::kDoubleBits))
            << s << "," << c << "," << p;
}

// Searches every valid case up to 85,505: the program equals the 64-bit model
// throughout, and 85,505 is the first property where the straight-double
// computation shows another text.
TEST(ExtendedVsDouble, FirstDifferenceIsAtProperty85505) {
  int first = 0;
  for (int p = 1; p <= 85505; ++p) {
    for (int s = 0; s <= 1; ++s) {
      for (int c = 0; c <= 10; ++c) {
        const Amounts extended = exact::CaseAmounts(s, c, p, exact::kExtendedBits);
        ASSERT_EQ(ProgramAmounts(s, c, p), extended) << s << "," << c << "," << p;
        const int differing =
            DifferingSlots(extended, exact::CaseAmounts(s, c, p, exact::kDoubleBits));
        if (differing != 0 && first == 0) first = p;
        ASSERT_EQ(differing & ~kSensitiveSlots, 0) << s << "," << c << "," << p;
      }
    }
  }
  EXPECT_EQ(first, 85505);
}

// Over a sample spread across the whole range, about one case in 230 differs,
// only in the sensitive slots; the program's texts follow the 64-bit model
// and differ from the plain-double computation exactly there.
TEST(ExtendedVsDouble, AboutOneCaseIn230DiffersAndTheProgramFollowsTheExtendedModel) {
  int cases = 0, differing_cases = 0;
  for (int p = 1; p <= 9999999; p += 997) {
    for (int s = 0; s <= 1; ++s) {
      for (int c = 0; c <= 10; ++c) {
        ++cases;
        const Amounts extended = exact::CaseAmounts(s, c, p, exact::kExtendedBits);
        const Amounts straight = exact::CaseAmounts(s, c, p, exact::kDoubleBits);
        const int differing = DifferingSlots(extended, straight);
        ASSERT_EQ(differing & ~kSensitiveSlots, 0) << s << "," << c << "," << p;
        if (differing != 0) ++differing_cases;

        const std::string key = std::to_string(p);
        const ResultSlots slots =
            ComputeResultSlots(std::to_string(s).c_str(), std::to_string(c).c_str(), key.c_str());
        const Amounts plain = StraightAmounts(s, c, p);
        for (std::size_t i = 0; i < ResultSlots::kCount; ++i) {
          ASSERT_EQ(slots.ResultText[i], exact::ShownText(extended[i]))
              << s << "," << c << "," << p;
          ASSERT_EQ(slots.ResultText[i] == exact::ShownText(plain[i]), (differing & (1 << i)) == 0)
              << s << "," << c << "," << p << " slot " << i;
        }
      }
    }
  }
  const double one_in = static_cast<double>(cases) / differing_cases;
  EXPECT_GT(one_in, 210);
  EXPECT_LT(one_in, 250);
}

// Cases found by the model, with the texts the window shows and those that
// straight doubles would show.
TEST(ExtendedVsDouble, FoundCasesShowTheExtendedTexts) {
  struct Found {
    int S, C, P;
    std::array<const char*, ResultSlots::kCount> Extended, Straight;
  };
  const Found found[] = {
      {1,
       0,
       85505,
       {"85505", "57500", "28005", "14002", "1751", "0", "0", "1751", "875", "875"},
       {"85505", "57500", "28005", "14002", "1750", "0", "0", "1750", "875", "875"}},
      {1,
       0,
       85530,
       {"85530", "57500", "28030", "14015", "1753", "0", "0", "1753", "877", "877"},
       {"85530", "57500", "28030", "14015", "1753", "0", "0", "1753", "876", "876"}},
      {1,
       4,
       226320,
       {"226320", "95500", "130820", "65410", "15343", "16352", "2220", "24226", "12113", "12113"},
       {"226320", "95500", "130820", "65410", "15344", "16352", "2220", "24226", "12113", "12113"}},
      {0,
       6,
       241275,
       {"241275", "105000", "136275", "0", "0", "22712", "3493", "20955", "0", "20955"},
       {"241275", "105000", "136275", "0", "0", "22712", "3492", "20955", "0", "20955"}},
      {0,
       5,
       8402025,
       {"8402025", "95500", "8306525", "0", "0", "1661305", "1029363", "5146817", "0", "5146817"},
       {"8402025", "95500", "8306525", "0", "0", "1661305", "1029364", "5146818", "0", "5146818"}},
      {1,
       1,
       3097245,
       {"3097245", "67000", "3030245", "1515122", "927036", "1515122", "927036", "1854071",
        "927036", "927036"},
       {"3097245", "67000", "3030245", "1515122", "927036", "1515122", "927036", "1854072",
        "927036", "927036"}},
  };
  for (const Found& f : found) {
    SCOPED_TRACE(std::to_string(f.S) + "," + std::to_string(f.C) + "," + std::to_string(f.P));
    const ResultSlots slots = ComputeResultSlots(
        std::to_string(f.S).c_str(), std::to_string(f.C).c_str(), std::to_string(f.P).c_str());
    const Amounts straight = StraightAmounts(f.S, f.C, f.P);
    for (std::size_t i = 0; i < ResultSlots::kCount; ++i) {
      EXPECT_STREQ(slots.ResultText[i], f.Extended[i]) << "slot " << i;
      EXPECT_EQ(exact::ShownText(straight[i]), f.Straight[i]) << "slot " << i;
    }
  }
}

}  // namespace
}  // namespace kavrel
