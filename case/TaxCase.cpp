/*
 * Gives indexed access to the fields of a case, so that callers can loop over them; both the
 * reading and the storing go through TaxCaseField.
 */
#include "case/TaxCase.h"

#include <algorithm>
#include <cstring>

namespace kavrel {

char* TaxCaseField(TaxCase& tax_case, int index) {
  switch (index) {
    case 0:
      return tax_case.SpouseText;
    case 1:
      return tax_case.ChildrenText;
    default:
      return tax_case.PropertyText;
  }
}

const char* TaxCaseField(const TaxCase& tax_case, int index) {
  // The cast is only there to share the switch, which picks a pointer and writes nothing.
  return TaxCaseField(const_cast<TaxCase&>(tax_case), index);
}

std::string_view TaxCaseFieldText(const TaxCase& tax_case, int index) {
  const char* field = TaxCaseField(tax_case, index);
  return std::string_view(field, strnlen(field, kTaxCaseFieldSize[index]));
}

void SetTaxCaseField(TaxCase& tax_case, int index, std::string_view text) {
  const std::size_t size = kTaxCaseFieldSize[index];
  // Without a NUL, find gives npos, which never wins the minimum: "123" for field 1 stores "12".
  const std::size_t length = std::min({text.find('\0'), text.size(), size - 1});
  char* field = TaxCaseField(tax_case, index);
  std::fill(std::copy_n(text.data(), length, field), field + size, '\0');
}

}  // namespace kavrel
