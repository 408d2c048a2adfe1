// Cases for tests: a TaxCase from three texts, checks of its block, and an
// old case file's bytes.
#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "case/TaxCase.h"

namespace kavrel::test {

// The bytes of a case file that was there before a save: a valid case that
// no test saves, so that what a save leaves tells which case it is.
inline const std::string kOldCaseBytes = "0\n5\n1234567\n";

// A zeroed case holding the three texts, each cut to the bytes its field
// holds (1, 2 and 7), as the input dialog takes them.
TaxCase MakeCase(std::string_view spouse, std::string_view children, std::string_view property);

// Whether the two cases are the same 13 bytes.
bool SameBlock(const TaxCase& a, const TaxCase& b);

// Success when the case's three texts are these; the failure shows all three.
testing::AssertionResult HasTexts(const TaxCase& tax_case, std::string_view spouse,
                                  std::string_view children, std::string_view property);

}  // namespace kavrel::test
