#include "tests/support/TaxCases.h"

#include <cstring>

namespace kavrel::test {
namespace {

// Copies `text`, cut to the field's capacity, into the zeroed field.
template <std::size_t N>
void Put(char (&field)[N], std::string_view text) {
  const std::string_view value = text.substr(0, N - 1);
  std::memcpy(field, value.data(), value.size());
}

// The text of a field, which may lack its NUL.
template <std::size_t N>
std::string_view TextOf(const char (&field)[N]) {
  return std::string_view(field, strnlen(field, N));
}

}  // namespace

TaxCase MakeCase(std::string_view spouse, std::string_view children, std::string_view property) {
  TaxCase tax_case{};
  Put(tax_case.SpouseText, spouse);
  Put(tax_case.ChildrenText, children);
  Put(tax_case.PropertyText, property);
  return tax_case;
}

bool SameBlock(const TaxCase& a, const TaxCase& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

testing::AssertionResult HasTexts(const TaxCase& tax_case, std::string_view spouse,
                                  std::string_view children, std::string_view property) {
  const std::string_view actual[] = {TextOf(tax_case.SpouseText), TextOf(tax_case.ChildrenText),
                                     TextOf(tax_case.PropertyText)};
  if (actual[0] == spouse && actual[1] == children && actual[2] == property)
    return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "the case holds \"" << actual[0] << "\" \"" << actual[1] << "\" \"" << actual[2]
         << "\", not \"" << spouse << "\" \"" << children << "\" \"" << property << '"';
}

}  // namespace kavrel::test
