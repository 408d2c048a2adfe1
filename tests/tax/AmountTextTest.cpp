// The display text of an amount against the C library's fixed-point
// conversion ("%.0f", which rounds half to even), ties included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "tax/AmountText.h"

namespace kavrel {
namespace {

// snprintf's text, with "-0" (a negative amount that rounds to zero) as "0".
std::string Expected(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", value);
  if (std::strcmp(text, "-0") == 0) return "0";
  return text;
}

void ExpectSameAsSnprintf(double value) {
  char text[kAmountTextSize + 8];
  std::memset(text, 'x', sizeof text);
  const int length = FormatAmount(value, text);
  ASSERT_EQ(text, Expected(value)) << "value " << value;
  ASSERT_EQ(length, static_cast<int>(std::strlen(text)));
  ASSERT_LT(length, kAmountTextSize);
}

TEST(AmountText, HandPickedValues) {
  const struct {
    double Value;
    const char* Text;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {0.5, "0"},
      {1.5, "2"},
      {2.5, "2"},
      {1412.5, "1412"},
      {587.5, "588"},
      {4956999.5, "4957000"},
      {-0.4, "0"},
      {-0.5, "0"},
      {-0.5000001, "-1"},
      {-1.5, "-2"},
      {-2.5, "-2"},
      {9999999, "9999999"},
      {-10037499, "-10037499"},
      {99999999.4, "99999999"},
      {1029363.499999999883584678173065185546875, "1029363"},
  };
  for (const auto& c : cases) {
    char text[kAmountTextSize];
    FormatAmount(c.Value, text);
    EXPECT_STREQ(text, c.Text) << "value " << c.Value;
  }
}

TEST(AmountText, WholeNumbersAndHalvesOfBothSigns) {
  for (int x = 0; x <= 500'000; ++x) {
    const double whole = x;
    ExpectSameAsSnprintf(whole);
    ExpectSameAsSnprintf(-whole);
    ExpectSameAsSnprintf(whole + 0.5);
    ExpectSameAsSnprintf(-(whole + 0.5));
  }
  for (int x = 99'000'000; x < 100'000'000; x += 997) {
    ExpectSameAsSnprintf(x + 0.5);
    ExpectSameAsSnprintf(-(x + 0.5));
  }
}

// The doubles next to a half decide the rounding by their last bit.
TEST(AmountText, DoublesJustBelowAndAboveAHalf) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> whole(0, 99'999'998);
  for (int i = 0; i < 300000; ++i) {
    const double half = whole(random) + 0.5;
    for (double v : {std::nextafter(half, 0.0), std::nextafter(half, INFINITY)}) {
      ExpectSameAsSnprintf(v);
      ExpectSameAsSnprintf(-v);
    }
  }
}

TEST(AmountText, RandomAmountsAndFractions) {
  std::mt19937_64 random(13);
  std::uniform_real_distribution<double> amount(-1e8, 1e8);
  std::uniform_real_distribution<double> small(-3, 3);
  for (int i = 0; i < 300'000; ++i) {
    ExpectSameAsSnprintf(amount(random));
    ExpectSameAsSnprintf(small(random));
  }
  // Amounts as the computation forms them: quarters, thirds and so on.
  for (int x = 0; x < 100000; ++x)
    for (int d : {3, 4, 6, 7, 8, 9, 20}) ExpectSameAsSnprintf(static_cast<double>(x) / d);
}

}  // namespace
}  // namespace kavrel
