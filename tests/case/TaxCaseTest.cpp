// The three precondition texts as one 13-byte block.
#include <gtest/gtest.h>

#include <cstddef>

#include "case/TaxCase.h"

namespace kavrel {
namespace {

TEST(TaxCase, FieldsLieBackToBackInBlockOrder) {
  EXPECT_EQ(offsetof(TaxCase, SpouseText), 0u);
  EXPECT_EQ(offsetof(TaxCase, ChildrenText), 2u);
  EXPECT_EQ(offsetof(TaxCase, PropertyText), 5u);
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

}  // namespace
}  // namespace kavrel
