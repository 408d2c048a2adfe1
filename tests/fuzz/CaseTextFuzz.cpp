// Fuzz target: the conversion, validation and computation of the three
// precondition texts. The input is split at the first two bytes 0x00 into the
// three texts; each is cut to its field's capacity as the input dialog would
// hold it. For every input:
//   - validation and computation never crash and never read past a field;
//   - every result text fits its slot, is NUL-terminated, matches ResultLen
//     and ResultOffset, and is a plain decimal number ("-" only before a
//     digit other than a lone 0);
//   - a case that passes validation shows at most 7 digits in every slot and
//     a net tax not above the property.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "case/CaseValidation.h"
#include "case/TaxCase.h"
#include "tax/Atol.h"
#include "tax/CaseComputation.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

kavrel::TaxCase SplitIntoCase(const std::uint8_t* data, std::size_t size) {
  kavrel::TaxCase tax_case{};
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (int field = 0; field < kavrel::kTaxCaseFields; ++field) {
    std::size_t end = rest.find('\0');
    std::string_view text = rest.substr(0, end);
    const std::size_t capacity = kavrel::kTaxCaseFieldSize[field] - 1;
    if (text.size() > capacity) text = text.substr(0, capacity);
    if (!text.empty()) std::memcpy(kavrel::TaxCaseField(tax_case, field), text.data(), text.size());
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return tax_case;
}

void CheckSlot(const kavrel::ResultSlots& slots, int i, bool valid_case) {
  const char* text = slots.ResultText[i];
  const std::size_t length = strnlen(text, kavrel::ResultSlots::kTextSize);
  Check(length < static_cast<std::size_t>(kavrel::ResultSlots::kTextSize));
  Check(length >= 1 && static_cast<std::size_t>(slots.ResultLen[i]) == length);
  Check(slots.ResultOffset[i] == (7 - slots.ResultLen[i]) * 8);
  const std::size_t first_digit = text[0] == '-' ? 1 : 0;
  Check(length > first_digit);
  for (std::size_t k = first_digit; k < length; ++k) Check(text[k] >= '0' && text[k] <= '9');
  Check(length == first_digit + 1 || text[first_digit] != '0');  // no leading zero
  Check(!(first_digit == 1 && length == 2 && text[1] == '0'));   // never "-0"
  if (valid_case) Check(first_digit == 0 && length <= 7);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const kavrel::TaxCase tax_case = SplitIntoCase(data, size);
  const bool valid = kavrel::ValidateTaxCase(tax_case) == kavrel::InputError::kNone;
  const kavrel::ResultSlots slots =
      kavrel::ComputeResultSlots(tax_case.SpouseText, tax_case.ChildrenText, tax_case.PropertyText);
  for (int i = 0; i < kavrel::ResultSlots::kCount; ++i) CheckSlot(slots, i, valid);
  if (valid) Check(std::atol(slots.ResultText[9]) <= std::atol(slots.ResultText[0]));
  return 0;
}
