// The three precondition texts as one 13-byte block, and the setter of a
// field.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "case/TaxCase.h"

namespace kavrel {
namespace {

TEST(TaxCase, FieldsLieBackToBackInBlockOrder) {
  EXPECT_EQ(offsetof(TaxCase, SpouseText), 0u);
  EXPECT_EQ(offsetof(TaxCase, ChildrenText), 2u);
  EXPECT_EQ(offsetof(TaxCase, PropertyText), 5u);
  // The running offset goes 0, 2, 5 and ends at 13. This holds the sizes in kTaxCaseFieldSize, the
  // addresses from TaxCaseField and the layout of the struct to one another, and padding after the
  // last field would fail too.
  TaxCase tax_case{};
  std::size_t offset = 0;
  for (int i = 0; i < kTaxCaseFields; ++i) {
    EXPECT_EQ(TaxCaseField(tax_case, i), reinterpret_cast<char*>(&tax_case) + offset) << i;
    const TaxCase& constant = tax_case;
    EXPECT_EQ(TaxCaseField(constant, i), TaxCaseField(tax_case, i)) << i;
    offset += kTaxCaseFieldSize[i];
  }
  EXPECT_EQ(offset, sizeof(TaxCase));
}

using namespace std::string_literals;

// Each case sets one field of a block whose 13 bytes are all 'x' and names
// the whole block expected afterwards.
TEST(SetTaxCaseField, StoresUpToTheCapacityOrTheFirstNulThenNulsToTheEnd) {
  // Text and Block are std::string, built with the s suffix where they hold NULs, because a plain
  // C string would end at the first one. A field of n bytes keeps at most n - 1 bytes of text:
  // 123456789 in the 8-byte property is stored as 1234567 and a NUL.
  const struct {
    const char* Name;
    int Field;
    std::string Text;
    std::string Block;
  } cases[] = {
      {"spouse fits", 0, "1", "1\0xxxxxxxxxxx"s},
      {"spouse cut", 0, "10", "1\0xxxxxxxxxxx"s},
      {"children short", 1, "3", "xx3\0\0xxxxxxxx"s},
      {"children fits", 1, "10", "xx10\0xxxxxxxx"s},
      {"property fits", 2, "9999999", "xxxxx9999999\0"s},
      {"property cut", 2, "123456789", "xxxxx1234567\0"s},
      {"double-byte character cut", 2, "123456\x82\x50", "xxxxx123456\x82\0"s},
      {"empty", 2, "", "xxxxx\0\0\0\0\0\0\0\0"s},
      {"a NUL ends the text", 2,
       "12\0"
       "34"s,
       "xxxxx12\0\0\0\0\0\0"s},
      {"a NUL first", 1,
       "\0"
       "5"s,
       "xx\0\0\0xxxxxxxx"s},
  };
  for (const auto& c : cases) {
    TaxCase tax_case;
    // With a fill of 'x', a byte of the field that was not set to NUL, or a write into a
    // neighbouring field, shows up in the comparison.
    std::memset(&tax_case, 'x', sizeof tax_case);
    SetTaxCaseField(tax_case, c.Field, c.Text);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(&tax_case), sizeof tax_case), c.Block)
        << c.Name;
  }
}

}  // namespace
}  // namespace kavrel
