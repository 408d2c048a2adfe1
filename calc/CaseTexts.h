// The three texts of a case as a terminal gives them (UTF-8), taken into a
// case as the input dialog would take them.
#pragma once

#include <string>
#include <string_view>

#include "calc/CaseError.h"
#include "case/TaxCase.h"

namespace kavrel {

// Converts the spouse, children and property texts to code page 932 and
// stores them in `tax_case`. A text the dialog could not hold is refused:
// longer than its field (1, 2 or 7 bytes in code page 932), not UTF-8, with a
// character that code page 932 lacks, or with a NUL byte. Returns no error,
// or the error of the first text refused, whose message quotes a text too
// long with its control bytes escaped (AppendEscapedEcho); `tax_case` is then
// unspecified.
CaseError CaseFromUtf8(std::string_view spouse, std::string_view children,
                       std::string_view property, TaxCase& tax_case);

// The error of the first validation rule the case breaks, with the input
// dialog's message; no error when the case is valid.
CaseError ValidationError(const TaxCase& tax_case);

}  // namespace kavrel
