// The four validation rules in their order, with their messages.
#include <gtest/gtest.h>

#include <string>

#include "case/CaseValidation.h"
#include "platform/text/Cp932.h"
#include "tests/support/TaxCases.h"

namespace kavrel {
namespace {

using test::MakeCase;

TEST(CaseValidation, Table) {
  const struct {
    const char *Spouse, *Children, *Property;
    InputError Error;
  } cases[] = {
      {"1", "2", "100000", InputError::kNone},
      {"0", "0", "1", InputError::kNone},
      {"1", "10", "9999999", InputError::kNone},
      // Filled test first, whatever the other fields hold.
      {"", "2", "100000", InputError::kEmpty},
      {"", "", "", InputError::kEmpty},
      {"1", "", "100000", InputError::kEmpty},
      {"1", "2", "", InputError::kEmpty},
      {"", "99", "0", InputError::kEmpty},
      // A field of nothing but white space counts as empty.
      {" ", "2", "100000", InputError::kEmpty},
      {"1", "\t ", "100000", InputError::kEmpty},
      {"1", "2", "       ", InputError::kEmpty},
      {"1", "2", " \r\n", InputError::kEmpty},
      // White space with digits follows atol.
      {"1", " 5", "100000", InputError::kNone},
      {"1", "2", "12 3", InputError::kNone},
      {"1", "2", " 0", InputError::kProperty},
      // Spouse: a blank-free text that atol reads as 0 or 1.
      {"a", "2", "100000", InputError::kNone},
      {"+", "2", "100000", InputError::kNone},
      {"2", "2", "100000", InputError::kSpouse},
      {"9", "2", "100000", InputError::kSpouse},
      {"2", "11", "100000", InputError::kSpouse},  // only the first failing rule
      // Children 0 to 10.
      {"1", "a", "100000", InputError::kNone},
      {"1", "+5", "100000", InputError::kNone},
      {"1", "10", "100000", InputError::kNone},
      {"1", "11", "100000", InputError::kChildren},
      {"1", "-1", "100000", InputError::kChildren},
      {"1", "99", "0", InputError::kChildren},
      // Property 1 to 9,999,999.
      {"1", "2", "0", InputError::kProperty},
      {"1", "2", "-5", InputError::kProperty},
      {"1", "2", "abc", InputError::kProperty},
      {"1", "2", "-999999", InputError::kProperty},
      {"1", "2", "12ab", InputError::kNone},
      {"1", "2", "+9999999", InputError::kNone},      // 7 bytes: the sign takes a digit's place
      {"1", "2", "\x82\x54", InputError::kProperty},  // full-width 5
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ValidateTaxCase(MakeCase(c.Spouse, c.Children, c.Property)), c.Error)
        << '"' << c.Spouse << "\" \"" << c.Children << "\" \"" << c.Property << '"';
  }
}

TEST(CaseValidation, MessagesAreTheCp932Texts) {
  const struct {
    InputError Error;
    const char* Utf8;
  } cases[] = {
      {InputError::kEmpty, "全ての項目を入力してください"},
      {InputError::kSpouse, "配偶者の有無"},
      {InputError::kChildren, "子供の人数"},
      {InputError::kProperty, "取得財産の価額"},
  };
  for (const auto& c : cases) {
    const char* message = InputErrorMessage(c.Error);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(std::string(message), Utf8ToCp932(c.Utf8).value()) << c.Utf8;
  }
  EXPECT_EQ(InputErrorMessage(InputError::kNone), nullptr);
  EXPECT_EQ(std::string(kInputErrorCaption), Utf8ToCp932("入力エラー").value());
}

}  // namespace
}  // namespace kavrel
