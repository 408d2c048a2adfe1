// The quick-calculation schedule: its worked cases, its bounds, and agreement
// with the exact model over many shares.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tax/RateSchedule.h"
#include "tests/tax/ExactModel.h"

namespace kavrel {
namespace {

struct ShareCase {
  double Share;
  double Tax;  // the exact double expected
};

TEST(RateSchedule, WorkedCasesGiveExactDoubles) {
  const ShareCase cases[] = {
      {0, 0},
      {7000, 700},
      {14000, 1750},
      {11750, 1412.5},
      {1000000, 566450},
      {4976000, 3349650},
      // The error of the stored 0.70 survives the extended product.
      {1661305, 1029363.499999999883584678173065185546875},
      {-100, -10},  // negative shares fall to the lowest bracket
      {-1000000, -100000},
  };
  for (const ShareCase& c : cases) EXPECT_EQ(TaxOnShare(c.Share), c.Tax) << "share " << c.Share;
}

TEST(RateSchedule, WorkedCasesWithinAUnitInTheLastPlace) {
  const ShareCase cases[] = {
      {7000.5, 700.075},    // bracket 12: the share is not brought to whole thousands
      {1000001, 566450.7},  // bracket 1
  };
  for (const ShareCase& c : cases) {
    const double tax = TaxOnShare(c.Share);
    EXPECT_LE(std::fabs(tax - c.Tax), std::nextafter(c.Tax, INFINITY) - c.Tax)
        << "share " << c.Share;
  }
}

// Straight double arithmetic would give exactly the half here.
TEST(RateSchedule, StraightDoubleProductWouldGiveTheHalf) {
  EXPECT_EQ(exact::TaxOnShare(1661305, exact::kDoubleBits), 1029363.5);
  EXPECT_LT(TaxOnShare(1661305), 1029363.5);
}

// At a bound the formula of the bracket below applies; just above it that of
// the bracket above, and the subtrahends make the tax continuous there.
TEST(RateSchedule, TaxIsContinuousAtEveryBound) {
  struct Bound {
    double Share;
    double RateBelow;
    double SubtrahendBelow;
  };
  const Bound bounds[] = {
      {1000000, 0.65, 83550}, {450000, 0.60, 61050}, {350000, 0.55, 43550}, {270000, 0.50, 30050},
      {200000, 0.45, 20050},  {150000, 0.40, 12550}, {100000, 0.35, 7550},  {65000, 0.30, 4300},
      {40000, 0.25, 2300},    {25000, 0.20, 1050},   {14000, 0.15, 350},    {7000, 0.10, 0},
  };
  for (const Bound& b : bounds) {
    const double at = TaxOnShare(b.Share);
    EXPECT_EQ(at, exact::TaxOnShare(b.Share, exact::kExtendedBits)) << "bound " << b.Share;
    EXPECT_NEAR(at, b.Share * b.RateBelow - b.SubtrahendBelow, 1e-6) << "bound " << b.Share;
    // Just above the bound the bracket above applies and gives nearly the same.
    const double above = TaxOnShare(std::nextafter(b.Share, INFINITY));
    EXPECT_NEAR(above, at, 1e-6) << "bound " << b.Share;
    // One thousand above, the upper rate shows: the slope is larger.
    EXPECT_GT(TaxOnShare(b.Share + 1000) - at, 1000 * b.RateBelow + 1) << "bound " << b.Share;
  }
}

TEST(RateSchedule, MatchesTheExactModelOnManyShares) {
  std::mt19937_64 random(20240601);
  std::uniform_int_distribution<int> whole(0, 10'037'499);
  std::uniform_int_distribution<int> divisor(1, 20);
  for (int i = 0; i < 200000; ++i) {
    // Shares as the computation forms them: a whole number over 1 to 20.
    const double share = static_cast<double>(whole(random)) / divisor(random);
    ASSERT_EQ(TaxOnShare(share), exact::TaxOnShare(share, exact::kExtendedBits))
        << "share " << share;
    ASSERT_EQ(TaxOnShare(-share), exact::TaxOnShare(-share, exact::kExtendedBits))
        << "share " << -share;
  }
}

}  // namespace
}  // namespace kavrel
