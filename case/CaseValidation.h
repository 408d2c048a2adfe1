// The validation of the three precondition texts, as the input dialog and the
// calculator apply it.
#pragma once

#include <cstdint>

#include "case/TaxCase.h"

namespace kavrel {

// The checks run in this order and the first that fails is reported.
enum class InputError {
  kNone,      // all texts acceptable
  kEmpty,     // a field is empty or holds only white space
  kSpouse,    // spouse value not 0 or 1
  kChildren,  // number of children not 0 to 10
  kProperty,  // property not 1 to 9,999,999
};

// Validates a case. Values come from atol: the spouse and children values
// are taken as 16-bit signed integers, the property as 32-bit. A field of
// nothing but white-space bytes (9-13, 32) counts as empty, since such a text
// cannot survive the case file.
InputError ValidateTaxCase(const TaxCase& tax_case);

// The range checks of ValidateTaxCase alone, in its order, on the values atol
// gives for the three texts of a case none of whose fields is blank.
InputError ValidateCaseValues(std::int32_t spouse_value, std::int32_t children_value,
                              std::int32_t property);

// The message for an error (CP932, NUL-terminated), shown under
// kInputErrorCaption; nullptr for kNone.
const char* InputErrorMessage(InputError error);

// "入力エラー"
extern const char kInputErrorCaption[];

}  // namespace kavrel
