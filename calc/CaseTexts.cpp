#include "calc/CaseTexts.h"

#include <optional>

#include "case/CaseValidation.h"
#include "platform/text/Cp932.h"
#include "platform/text/TextEscapes.h"

namespace kavrel {
namespace {

constexpr const char* kFieldNames[kTaxCaseFields] = {"spouse", "children", "property"};

// True for a text of bytes 0x01-0x7F only. Code page 932 keeps those bytes as
// they are in UTF-8, so such a text (the usual case, and all of a fast batch)
// needs no converter.
bool IsPlainAscii(std::string_view text) {
  unsigned char any = 0;
  bool nul = false;
  for (char byte : text) {
    any |= static_cast<unsigned char>(byte);
    nul |= byte == '\0';
  }
  return any < 0x80 && !nul;
}

CaseError Refusal(std::string_view code, int field, std::string_view why) {
  std::string message = "the ";
  message += kFieldNames[field];
  message += " text ";
  message += why;
  return {code, std::move(message)};
}

CaseError TakeField(std::string_view utf8, int field, TaxCase& tax_case) {
  std::optional<std::string> converted;
  if (!IsPlainAscii(utf8)) {
    if (utf8.find('\0') != std::string_view::npos)
      return Refusal(error_code::kTextHasNul, field, "holds a NUL byte");
    converted = Utf8ToCp932(utf8);
    if (!converted)
      return Refusal(error_code::kTextNotCp932, field,
                     "is not UTF-8 or has a character that code page 932 lacks");
  }
  const std::string_view cp932 = converted ? std::string_view(*converted) : utf8;
  const std::size_t capacity = kTaxCaseFieldSize[field] - 1;
  if (cp932.size() > capacity) {
    std::string why = "\"";
    AppendEscapedEcho(utf8, why);
    why += "\" is ";
    why += std::to_string(cp932.size());
    why += " bytes in code page 932; its field holds ";
    why += std::to_string(capacity);
    why += capacity == 1 ? " byte" : " bytes";
    return Refusal(error_code::kTextTooLong, field, why);
  }
  SetTaxCaseField(tax_case, field, cp932);
  return {};
}

}  // namespace

CaseError CaseFromUtf8(std::string_view spouse, std::string_view children,
                       std::string_view property, TaxCase& tax_case) {
  const std::string_view texts[kTaxCaseFields] = {spouse, children, property};
  for (int field = 0; field < kTaxCaseFields; ++field) {
    CaseError error = TakeField(texts[field], field, tax_case);
    if (error) return error;
  }
  return {};
}

CaseError ValidationError(const TaxCase& tax_case) {
  const InputError error = ValidateTaxCase(tax_case);
  std::string_view code;
  switch (error) {
    case InputError::kNone:
      return {};
    case InputError::kEmpty:
      code = error_code::kEmptyField;
      break;
    case InputError::kSpouse:
      code = error_code::kInvalidSpouse;
      break;
    case InputError::kChildren:
      code = error_code::kInvalidChildren;
      break;
    case InputError::kProperty:
      code = error_code::kInvalidProperty;
      break;
  }
  return {code, Cp932ToUtf8(InputErrorMessage(error))};
}

}  // namespace kavrel
