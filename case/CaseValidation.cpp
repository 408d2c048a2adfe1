/*
 * Decides whether the three texts of a case can be computed and supplies the message for a
 * refusal. ValidateTaxCase looks for blank fields first, then passes the atol values to
 * ValidateCaseValues, which stops at the first value out of range. InputErrorMessage turns the
 * resulting code into CP932 text.
 */
#include "case/CaseValidation.h"

#include <cstdint>

#include "tax/Atol.h"

namespace kavrel {
namespace {

// An empty text counts as blank too, because the loop ends at once.
bool IsBlankText(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) {
    if (!IsWhiteSpace(*p)) return false;
  }
  return true;
}

}  // namespace

const char kInputErrorCaption[] = "\x93\xFC\x97\xCD\x83\x47\x83\x89\x81\x5B";  // 入力エラー

InputError ValidateTaxCase(const TaxCase& tax_case) {
  if (IsBlankText(tax_case.SpouseText) || IsBlankText(tax_case.ChildrenText) ||
      IsBlankText(tax_case.PropertyText))
    return InputError::kEmpty;
  return ValidateCaseValues(atol(tax_case.SpouseText), atol(tax_case.ChildrenText),
                            atol(tax_case.PropertyText));
}

InputError ValidateCaseValues(std::int32_t spouse_value, std::int32_t children_value,
                              std::int32_t property) {
  // Narrowing comes before the range check, so 65537 wraps to 1 and is accepted, while 2 is
  // refused.
  const auto spouse = static_cast<std::int16_t>(spouse_value);
  if (spouse != 0 && spouse != 1) return InputError::kSpouse;
  const auto children = static_cast<std::int16_t>(children_value);
  if (children < 0 || children > 10) return InputError::kChildren;
  // Compared at full width, since 9999999 does not fit in 16 bits.
  if (property < 1 || property > 9999999) return InputError::kProperty;
  return InputError::kNone;
}

const char* InputErrorMessage(InputError error) {
  switch (error) {
    case InputError::kEmpty:  // 全ての項目を入力してください
      return "\x91\x53\x82\xC4\x82\xCC\x8D\x80\x96\xDA\x82\xF0\x93\xFC\x97\xCD\x82\xB5\x82\xC4"
             "\x82\xAD\x82\xBE\x82\xB3\x82\xA2";
    case InputError::kSpouse:  // 配偶者の有無
      return "\x94\x7A\x8B\xF4\x8E\xD2\x82\xCC\x97\x4C\x96\xB3";
    case InputError::kChildren:  // 子供の人数
      return "\x8E\x71\x8B\x9F\x82\xCC\x90\x6C\x90\x94";
    case InputError::kProperty:  // 取得財産の価額
      return "\x8E\xE6\x93\xBE\x8D\xE0\x8E\x59\x82\xCC\x89\xBF\x8A\x7A";
    case InputError::kNone:
      break;
  }
  // Reached for kNone.
  return nullptr;
}

}  // namespace kavrel
