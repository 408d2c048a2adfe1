/*
 * Builds cases from texts and compares them in two ways: SameBlock looks at the raw bytes,
 * HasTexts only at the text each field yields.
 */
#include "tests/support/TaxCases.h"

#include <cstring>

namespace kavrel::test {
TaxCase MakeCase(std::string_view spouse, std::string_view children, std::string_view property) {
  // The braces zero the whole block before the fields are set, so equal texts give equal bytes and
  // SameBlock can be used on the results.
  TaxCase tax_case{};
  const std::string_view texts[kTaxCaseFields] = {spouse, children, property};
  for (int field = 0; field < kTaxCaseFields; ++field)
    SetTaxCaseField(tax_case, field, texts[field]);
  return tax_case;
}

// Bytes after a field's NUL count too: two cases showing the same texts still differ if one holds
// leftovers there.
bool SameBlock(const TaxCase& a, const TaxCase& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

testing::AssertionResult HasTexts(const TaxCase& tax_case, std::string_view spouse,
                                  std::string_view children, std::string_view property) {
  const std::string_view actual[] = {TaxCaseFieldText(tax_case, 0), TaxCaseFieldText(tax_case, 1),
                                     TaxCaseFieldText(tax_case, 2)};
  if (actual[0] == spouse && actual[1] == children && actual[2] == property)
    return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "the case holds \"" << actual[0] << "\" \"" << actual[1] << "\" \"" << actual[2]
         << "\", not \"" << spouse << "\" \"" << children << "\" \"" << property << '"';
}

}  // namespace kavrel::test
