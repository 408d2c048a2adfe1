#include "case/TaxCase.h"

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
  return TaxCaseField(const_cast<TaxCase&>(tax_case), index);
}

}  // namespace kavrel
