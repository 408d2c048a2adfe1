// Texts outside the dialog's ranges, as a case file can hold them: the
// formulas apply unchanged and every text still fits its slot, negative
// amounts with a leading "-" and never "-0".
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "tax/Atol.h"
#include "tax/CaseComputation.h"
#include "tests/tax/ExactModel.h"

namespace kavrel {
namespace {

// "0", or an optional '-' and digits without a leading zero.
bool IsWellFormedAmount(const char* text) {
  const char* digits = text[0] == '-' ? text + 1 : text;
  if (digits[0] == '\0') return false;
  if (digits[0] == '0') return digits[1] == '\0' && digits == text;
  for (const char* p = digits; *p != '\0'; ++p)
    if (*p < '0' || *p > '9') return false;
  return true;
}

// Every 1-byte spouse text (and the empty one) × every value a 2-byte children
// text can have × properties at the edges of what 7 bytes can hold.
TEST(OutOfRange, EveryTextFitsItsSlotAndFollowsTheFormulas) {
  const char* properties[] = {"-999999", "-1", "0", "1", "48000", "85505", "5000000", "9999999"};
  int longest = 0;
  for (int byte = 0; byte <= 255; ++byte) {
    const char spouse[2] = {static_cast<char>(byte), '\0'};
    for (int children = -9; children <= 99; ++children) {
      const std::string children_text = std::to_string(children);
      for (const char* property : properties) {
        SCOPED_TRACE("byte " + std::to_string(byte) + ", " + children_text + ", " + property);
        const ResultSlots slots = ComputeResultSlots(spouse, children_text.c_str(), property);
        const auto model =
            exact::CaseAmounts(atol(spouse), children, atol(property), exact::kExtendedBits);
        for (std::size_t i = 0; i < ResultSlots::kCount; ++i) {
          const char* text = slots.ResultText[i];
          const int length = static_cast<int>(strnlen(text, ResultSlots::kTextSize));
          ASSERT_LT(length, ResultSlots::kTextSize) << "slot " << i;
          ASSERT_LE(length, 9) << "slot " << i;  // a sign and 8 digits
          ASSERT_EQ(slots.ResultLen[i], length) << "slot " << i;
          ASSERT_EQ(slots.ResultOffset[i], (7 - length) * 8) << "slot " << i;
          ASSERT_TRUE(IsWellFormedAmount(text)) << "slot " << i << ": " << text;
          ASSERT_EQ(text, exact::ShownText(model[i])) << "slot " << i;
          if (length > longest) longest = length;
        }
      }
    }
  }
  EXPECT_EQ(longest, 8);
}

TEST(OutOfRange, NegativeChildrenGiveLongAndNegativeTexts) {
  struct Case {
    const char *Spouse, *Children, *Property;
    int Slot;
    const char* Text;
    int Offset;
  } cases[] = {
      {"0", "-9", "9999999", 1, "-37500", 8},     // negative basic deduction
      {"0", "-9", "9999999", 2, "10037499", -8},  // eight-digit taxable estate
      {"0", "-9", "9999999", 5, "-1115278", -8},
      {"0", "-1", "9999999", 5, "-9961499", -8},
      {"0", "-1", "9999999", 6, "-996150", 0},
      {"0", "-1", "9999999", 9, "996150", 8},
      {"1", "-1", "-999999", 0, "-999999", 0},
      {"1", "-1", "-999999", 5, "0", 48},  // 0 / -1 is -0, shown as "0"
  };
  for (const Case& c : cases) {
    const ResultSlots slots = ComputeResultSlots(c.Spouse, c.Children, c.Property);
    EXPECT_STREQ(slots.ResultText[c.Slot], c.Text)
        << c.Spouse << "," << c.Children << "," << c.Property << " slot " << c.Slot;
    EXPECT_EQ(slots.ResultOffset[c.Slot], c.Offset) << c.Slot;
  }
}

}  // namespace
}  // namespace kavrel
