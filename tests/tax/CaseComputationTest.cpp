// The worked cases of the case computation: ten texts, their lengths and
// offsets, from the three precondition texts.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "tax/CaseComputation.h"

namespace kavrel {
namespace {

// One case: the three input texts and the ten texts expected, in slot order: property, deduction,
// taxable amount, spouse's share and tax, one child's share and tax, total, reduction, net.
struct WorkedCase {
  const char* Spouse;
  const char* Children;
  const char* Property;
  std::array<const char*, ResultSlots::kCount> Texts;
};

// The first case by hand: the deduction is 3 × 9500 + 48000 = 76500, which leaves 23500. The
// spouse's half, 11750, is taxed 11750 × 15% − 350 = 1412.5, and each child's 5875 at 10% is
// 587.5. The total is 1412.5 + 2 × 587.5 = 2587.5, halved to 1293.75. Ties go to the even number,
// hence 1412 but 588 and 2588. Each text is rounded from its own unrounded amount, so shown
// figures need not add up: in the case 1, 3, 9999999 twice 3202800 is not 6405599.
const WorkedCase kWorkedCases[] = {
    {"1",
     "2",
     "100000",
     {"100000", "76500", "23500", "11750", "1412", "5875", "588", "2588", "1294", "1294"}},
    {"0", "0", "48000", {"48000", "48000", "0", "0", "0", "0", "0", "0", "0", "0"}},
    {"", "", "", {"0", "48000", "0", "0", "0", "0", "0", "0", "0", "0"}},
    {"0", "0", "9999999", {"9999999", "48000", "9951999", "0", "0", "0", "0", "0", "0", "0"}},
    {"1",
     "0",
     "100000",
     {"100000", "57500", "42500", "21250", "3200", "0", "0", "3200", "1600", "1600"}},
    {"1",
     "3",
     "9999999",
     {"9999999", "86000", "9913999", "4957000", "3336350", "1652333", "1023083", "6405599",
      "3202800", "3202800"}},
    {"0",
     "5",
     "8402025",
     {"8402025", "95500", "8306525", "0", "0", "1661305", "1029363", "5146817", "0", "5146817"}},
    {"1",
     "1",
     "3097245",
     {"3097245", "67000", "3030245", "1515122", "927036", "1515122", "927036", "1854071", "927036",
      "927036"}},
    {"1", "10", "1", {"1", "152500", "0", "0", "0", "0", "0", "0", "0", "0"}},
    // Texts as typed: atol takes the leading number.
    {" 1",
     "+2",
     "100000ab",
     {"100000", "76500", "23500", "11750", "1412", "5875", "588", "2588", "1294", "1294"}},
};

TEST(CaseComputation, WorkedCasesGiveTheirTextsLengthsAndOffsets) {
  for (const WorkedCase& c : kWorkedCases) {
    SCOPED_TRACE(std::string(c.Spouse) + "," + c.Children + "," + c.Property);
    const ResultSlots slots = ComputeResultSlots(c.Spouse, c.Children, c.Property);
    for (std::size_t i = 0; i < ResultSlots::kCount; ++i) {
      const int length = static_cast<int>(std::strlen(c.Texts[i]));
      EXPECT_STREQ(slots.ResultText[i], c.Texts[i]) << "slot " << i;
      EXPECT_EQ(slots.ResultLen[i], length) << "slot " << i;
      // Offset plus 8 per character always comes to 56, so texts of different lengths end at the
      // same place; a text of seven characters starts at 0.
      EXPECT_EQ(slots.ResultOffset[i], (7 - length) * 8) << "slot " << i;
    }
  }
}

TEST(CaseComputation, TypicalCaseAmountsBeforeRounding) {
  const CaseAmounts amounts = ComputeAmounts(1, 2, 100000);
  // All of these are multiples of a quarter, which a double holds exactly, so they are compared
  // without a tolerance.
  const double expected[] = {100000, 76500, 23500,  11750,   1412.5,
                             5875,   587.5, 2587.5, 1293.75, 1293.75};
  for (std::size_t i = 0; i < ResultSlots::kCount; ++i)
    EXPECT_EQ(amounts.Value[i], expected[i]) << i;
}

TEST(CaseComputation, OffsetsOfTheTypicalCaseAndAFullWidthCase) {
  const ResultSlots typical = ComputeResultSlots("1", "2", "100000");
  const std::int16_t lengths[] = {6, 5, 5, 5, 4, 4, 3, 4, 4, 4};
  // Written out as numbers, so that this check does not lean on the formula used in the test
  // above.
  const std::int16_t offsets[] = {8, 16, 16, 16, 24, 24, 32, 24, 24, 24};
  for (std::size_t i = 0; i < ResultSlots::kCount; ++i) {
    EXPECT_EQ(typical.ResultLen[i], lengths[i]) << i;
    EXPECT_EQ(typical.ResultOffset[i], offsets[i]) << i;
  }
  const ResultSlots full = ComputeResultSlots("1", "3", "9999999");
  // Every text of this case has seven digits except slot 1, the deduction 86000, whose five give
  // (7 − 5) × 8 = 16.
  for (std::size_t i = 0; i < ResultSlots::kCount; ++i)
    EXPECT_EQ(full.ResultOffset[i], i == 1 ? 16 : 0) << i;
}

}  // namespace
}  // namespace kavrel
