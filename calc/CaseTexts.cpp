/*
 * Turns the three texts of a case from UTF-8 into the fields of a TaxCase, and turns the result of
 * its validation into a code with a translated message. CaseFromUtf8 comes first and judges only
 * whether a text can be stored: its bytes, characters and length. ValidationError then judges the
 * stored values, so an empty text passes the first step and is left to the second.
 */
#include "calc/CaseTexts.h"

#include <optional>

#include "case/CaseValidation.h"
#include "platform/text/Cp932.h"
#include "platform/text/TextEscapes.h"
#include "platform/text/Translation.h"

namespace kavrel {
namespace {

// The messages for each field, in its order.
constexpr const char* kHoldsNul[kTaxCaseFields] = {
    KAVREL_TR_NOOP("the spouse text holds a NUL byte"),
    KAVREL_TR_NOOP("the children text holds a NUL byte"),
    KAVREL_TR_NOOP("the property text holds a NUL byte")};
constexpr const char* kNotCp932[kTaxCaseFields] = {
    KAVREL_TR_NOOP("the spouse text is not UTF-8 or has a character that code page 932 lacks"),
    KAVREL_TR_NOOP("the children text is not UTF-8 or has a character that code page 932 lacks"),
    KAVREL_TR_NOOP("the property text is not UTF-8 or has a character that code page 932 lacks")};
// The first %s takes the escaped text and the second its byte count, in the order TakeField passes
// them. The sizes written out here have to agree with kTaxCaseFieldSize.
constexpr const char* kTooLong[kTaxCaseFields] = {
    KAVREL_TR_NOOP("the spouse text \"%s\" is %s bytes in code page 932; its field holds 1 byte"),
    KAVREL_TR_NOOP(
        "the children text \"%s\" is %s bytes in code page 932; its field holds 2 bytes"),
    KAVREL_TR_NOOP(
        "the property text \"%s\" is %s bytes in code page 932; its field holds 7 bytes")};

// True for a text of bytes 0x01-0x7F only. Code page 932 keeps those bytes as
// they are in UTF-8, so such a text (the usual case, and all of a fast batch)
// needs no converter.
bool IsPlainAscii(std::string_view text) {
  // The OR of all bytes reaches 0x80 as soon as one byte has its top bit set. A NUL leaves no
  // trace in an OR and needs its own flag. An empty text counts as plain.
  unsigned char any = 0;
  bool nul = false;
  for (char byte : text) {
    any |= static_cast<unsigned char>(byte);
    nul |= byte == '\0';
  }
  return any < 0x80 && !nul;
}

CaseError TakeField(std::string_view utf8, int field, TaxCase& tax_case) {
  std::optional<std::string> converted;
  if (!IsPlainAscii(utf8)) {
    // Looked for before the conversion, so that a NUL gets its own code whatever else is wrong
    // with the text.
    if (utf8.find('\0') != std::string_view::npos)
      return {error_code::kTextHasNul, Tr(kHoldsNul[field])};
    converted = Utf8ToCp932(utf8);
    if (!converted) return {error_code::kTextNotCp932, Tr(kNotCp932[field])};
  }
  const std::string_view cp932 = converted ? std::string_view(*converted) : utf8;
  // One byte of the field is kept back, so sizes of 2, 3 and 8 hold 1, 2 and 7 bytes. The
  // converted length counts: one full-width digit is three bytes in UTF-8 but two in code page 932
  // and fits the children field.
  const std::size_t capacity = kTaxCaseFieldSize[field] - 1;
  if (cp932.size() > capacity) {
    std::string echo;
    // Quotes the text as typed, since messages are UTF-8, while the count beside it is that of the
    // converted bytes.
    AppendEscapedEcho(utf8, echo);
    return {error_code::kTextTooLong,
            Fill(Tr(kTooLong[field]), {echo, std::to_string(cp932.size())})};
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
  // In Japanese, the input dialog's own messages (the catalogue holds them).
  switch (error) {
    case InputError::kNone:
      return {};
    case InputError::kEmpty:
      return {error_code::kEmptyField, Tr("every field must be filled in")};
    case InputError::kSpouse:
      return {error_code::kInvalidSpouse, Tr("the spouse must be 1 (survives) or 0")};
    case InputError::kChildren:
      return {error_code::kInvalidChildren, Tr("the number of children must be 0 to 10")};
    case InputError::kProperty:
      return {error_code::kInvalidProperty,
              Tr("the acquired property must be 1 to 9999999 (thousands of yen)")};
  }
  // A new InputError needs a case above: a value without one ends here and counts as no error.
  return {};
}

}  // namespace kavrel
