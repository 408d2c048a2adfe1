// The three precondition texts of a case.
#pragma once

#include <cstddef>
#include <string_view>

namespace kavrel {

// NUL-terminated CP932 texts, back to back, exactly as typed (never
// normalised): one block, also the input dialog's transfer buffer. All three
// are empty when cleared. Numbers come from them through atol where needed.
struct TaxCase {
  char SpouseText[2];    // "1" a spouse survives, "0" none: at most 1 byte
  char ChildrenText[3];  // number of children: at most 2 bytes
  char PropertyText[8];  // property in thousands of yen: at most 7 bytes
};

static_assert(sizeof(TaxCase) == 13, "TaxCase is one 13-byte block");

// The fields in block order, for code that walks them.
constexpr int kTaxCaseFields = 3;
constexpr std::size_t kTaxCaseFieldSize[kTaxCaseFields] = {2, 3, 8};

// The field `index` (0 spouse, 1 children, 2 property) of a case.
char* TaxCaseField(TaxCase& tax_case, int index);
const char* TaxCaseField(const TaxCase& tax_case, int index);

// The text of the field `index`: its bytes up to its first NUL, never past
// the field (a case file's field may lack its NUL).
std::string_view TaxCaseFieldText(const TaxCase& tax_case, int index);

// Stores `text` as the field `index` (0 to 2): its bytes up to its first
// NUL, cut after kTaxCaseFieldSize[index] - 1 bytes (the capacity: 1, 2 or
// 7), then NUL bytes to the end of the field. The cut is by bytes and may
// split a double-byte character; a caller that must not cut refuses a longer
// text first. The other fields are untouched.
void SetTaxCaseField(TaxCase& tax_case, int index, std::string_view text);

}  // namespace kavrel
