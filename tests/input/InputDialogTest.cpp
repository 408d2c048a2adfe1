// The input dialog through the modal seam: what it opens with, the checks in
// their order, what OK, Cancel, Esc and Close store, focus and keyboard.
#include <gtest/gtest.h>

#include <string>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/resources/Resources.h"
#include "case/CaseValidation.h"
#include "case/ui/InputDialog.h"
#include "platform/widgets/Edit.h"
#include "tests/support/TaxCases.h"
#include "tests/support/qt/ModalScript.h"
#include "tests/support/qt/Typing.h"

namespace kavrel {
namespace {

using test::Click;
using test::MakeCase;
using test::ModalScript;
using test::Retype;
using test::RetypeCase;
using test::SameBlock;

// The expected messages are spelled out here as CP932 bytes, so a changed wording fails the tests.
// The caption is compared with the shared constant kInputErrorCaption instead.
constexpr const char* kEmpty =
    "\x91\x53\x82\xC4\x82\xCC\x8D\x80\x96\xDA\x82\xF0\x93\xFC\x97\xCD"
    "\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2";  // 全ての項目を入力してください
constexpr const char* kSpouse = "\x94\x7A\x8B\xF4\x8E\xD2\x82\xCC\x97\x4C\x96\xB3";  // 配偶者の有無
constexpr const char* kChildren = "\x8E\x71\x8B\x9F\x82\xCC\x90\x6C\x90\x94";  // 子供の人数
constexpr const char* kProperty =
    "\x8E\xE6\x93\xBE\x8D\xE0\x8E\x59\x82\xCC\x89\xBF\x8A\x7A";  // 取得財産の価額

// The cast is unchecked; it holds because each dialog opened in these tests is a TInputDialog.
TInputDialog& AsInput(QDialog& dialog) { return static_cast<TInputDialog&>(dialog); }

// Overloads the imported helper of the same name. Field() gives an edit control, so the inner call
// picks the two-argument helper and does not recurse.
void Retype(TInputDialog& dialog, int index, const char* utf8) {
  Retype(dialog.Field(index), utf8);
}

// The same text is typed as UTF-8 and later compared with CP932 bytes, so the entries must stay
// ASCII.
struct Entry {
  const char* Spouse;
  const char* Children;
  const char* Property;
  const char* Message;  // nullptr: accepted
};

// googletest finds this by its parameter type and prints the three texts when a case fails.
void PrintTo(const Entry& entry, std::ostream* out) {
  *out << '"' << entry.Spouse << "\" \"" << entry.Children << "\" \"" << entry.Property << '"';
}

class InputDialogCheckTest : public testing::TestWithParam<Entry> {};

// One press of OK on an empty case; then Cancel if the dialog is still open.
TEST_P(InputDialogCheckTest, OkShowsTheFirstFailingCheckOrStoresAllThree) {
  const Entry& entry = GetParam();
  // Starts all zero, so a rejected run can be compared with a fresh TaxCase at the end.
  TaxCase tax_case{};
  ModalScript modal;
  // Only the address is kept, to compare with the owner of the message box; it is never
  // dereferenced after the dialog has ended.
  const QWidget* shown = nullptr;
  std::string typed[3];
  modal.Step([&](QDialog& dialog) {
    shown = &dialog;
    TInputDialog& input = AsInput(dialog);
    RetypeCase(input, entry.Spouse, entry.Children, entry.Property);
    Click(input, IDOK);
    // Read after OK but before the dialog ends, so these are the texts a rejection left in the
    // fields.
    for (int i = 0; i < 3; ++i) typed[i] = input.Field(i)->Cp932Text();
    // A rejected OK leaves the dialog open, and without this Cancel the modal run would not end.
    // An accepted OK has already hidden it.
    if (dialog.isVisible()) Click(input, IDCANCEL);
  });
  const int result = ExecDialog(new TInputDialog(nullptr, InputDataTemplate(), tax_case));

  // Accepted texts are stored as typed: " 5" keeps its space and "12ab" its letters.
  if (entry.Message == nullptr) {
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(modal.Boxes.empty());
    EXPECT_TRUE(SameBlock(tax_case, MakeCase(entry.Spouse, entry.Children, entry.Property)));
    return;
  }
  // This result comes from the scripted Cancel, as the rejected OK did not close the dialog.
  EXPECT_EQ(result, IDCANCEL);
  ASSERT_EQ(modal.Boxes.size(), 1u);
  EXPECT_EQ(modal.Boxes[0].Cp932Text(), entry.Message);
  EXPECT_EQ(modal.Boxes[0].Cp932Caption(), kInputErrorCaption);
  EXPECT_EQ(modal.Boxes[0].Icon, QMessageBox::NoIcon);
  EXPECT_EQ(modal.Boxes[0].Buttons, 1);
  EXPECT_EQ(modal.Boxes[0].Owner, shown);
  EXPECT_TRUE(SameBlock(tax_case, TaxCase{}));
  // The rejected texts stay in the fields.
  EXPECT_EQ(typed[0], entry.Spouse);
  EXPECT_EQ(typed[1], entry.Children);
  EXPECT_EQ(typed[2], entry.Property);
}

// The entries sit on the edges of the ranges: 10 children pass and 11 do not, a property of 1
// passes and 0 does not. "2", "11", "0" fails all three value checks but must show only the spouse
// message. "abc" counts as 0, which is refused as a property, while "a" and "x" as 0 are accepted
// for spouse and children.
INSTANTIATE_TEST_SUITE_P(
    Inputs, InputDialogCheckTest,
    testing::Values(Entry{"", "", "", kEmpty}, Entry{"", "2", "100000", kEmpty},
                    Entry{"1", "", "100000", kEmpty}, Entry{"1", "2", "", kEmpty},
                    Entry{" ", "2", "100000", kEmpty},   // white space only counts as empty
                    Entry{"1", "  ", "100000", kEmpty},  // and is checked before the values
                    Entry{"2", "11", "0", kSpouse},      // only the first failure
                    Entry{"1", "11", "100000", kChildren}, Entry{"1", "-1", "100000", kChildren},
                    Entry{"1", "2", "0", kProperty}, Entry{"1", "2", "-5", kProperty},
                    Entry{"1", "2", "abc", kProperty}, Entry{"1", "10", "100000", nullptr},
                    Entry{"0", "+5", "1", nullptr}, Entry{"1", " 5", "9999999", nullptr},
                    Entry{"1", "2", "12ab", nullptr},
                    Entry{"a", "x", "1", nullptr}));  // letters are 0

// "10000000" cannot be typed: the eighth byte is refused, so 1000000 is stored.
TEST(InputDialogTest, EighthPropertyByteIsNotTyped) {
  TaxCase tax_case{};
  ModalScript modal;
  modal.Step([](QDialog& dialog) {
    RetypeCase(AsInput(dialog), "1", "2", "10000000");
    Click(AsInput(dialog), IDOK);
  });
  // The seven bytes that went in form a valid amount, so OK succeeds without a message.
  EXPECT_EQ(ExecDialog(new TInputDialog(nullptr, InputDataTemplate(), tax_case)), IDOK);
  EXPECT_STREQ(tax_case.PropertyText, "1000000");
}

TEST(InputDialogTest, OnePressShowsOneMessageAndCancelChangesNothing) {
  // Starts with filled texts, so that clearing the case would be noticed as well as storing into
  // it.
  const TaxCase before = MakeCase("0", "3", "500");
  TaxCase tax_case = before;
  ModalScript modal;
  modal.Step([&](QDialog& dialog) {
    TInputDialog& input = AsInput(dialog);
    // Spouse and children are both wrong. The first OK reports "2"; once that is "1", the second
    // OK gets as far as "11" children.
    RetypeCase(input, "2", "11", "100");
    Click(input, IDOK);
    ASSERT_EQ(modal.Boxes.size(), 1u);
    EXPECT_EQ(modal.Boxes[0].Cp932Text(), kSpouse);
    Retype(input, 0, "1");
    Click(input, IDOK);
    ASSERT_EQ(modal.Boxes.size(), 2u);
    EXPECT_EQ(modal.Boxes[1].Cp932Text(), kChildren);
    // Checked while the dialog is still open, so it is the rejected OK that is tested here and not
    // the Cancel.
    EXPECT_TRUE(SameBlock(tax_case, before));  // a rejected OK stores nothing
    Click(input, IDCANCEL);
  });
  EXPECT_EQ(ExecDialog(new TInputDialog(nullptr, InputDataTemplate(), tax_case)), IDCANCEL);
  EXPECT_TRUE(SameBlock(tax_case, before));
}

TEST(InputDialogTest, OpensWithTheCurrentTexts) {
  TaxCase tax_case = MakeCase("1", "2", "100000");
  TInputDialog dialog(nullptr, InputDataTemplate(), tax_case);
  EXPECT_EQ(dialog.Field(0)->text(), QStringLiteral("1"));
  EXPECT_EQ(dialog.Field(1)->text(), QStringLiteral("2"));
  EXPECT_EQ(dialog.Field(2)->text(), QStringLiteral("100000"));
  // Each limit is one byte below the size of its field in the case (2, 3 and 8), which leaves room
  // for the closing NUL.
  EXPECT_EQ(dialog.Field(0)->Limit(), 1);
  EXPECT_EQ(dialog.Field(1)->Limit(), 2);
  EXPECT_EQ(dialog.Field(2)->Limit(), 7);
}

// Texts read from a file that do not decode, or decode to a character whose
// own code differs, survive OK byte for byte when left untouched.
TEST(InputDialogTest, UntouchedFieldsKeepTheirBytes) {
  // These bytes pass the checks too: the children text has no leading digit and counts as 0, and
  // the property reads as 12 up to the odd byte.
  const TaxCase before = MakeCase("1", "\xED\x40", "12\xA0");
  TaxCase tax_case = before;
  ModalScript modal;
  modal.Step([](QDialog& dialog) { Click(AsInput(dialog), IDOK); });
  EXPECT_EQ(ExecDialog(new TInputDialog(nullptr, InputDataTemplate(), tax_case)), IDOK);
  EXPECT_TRUE(SameBlock(tax_case, before));
}

// Esc and the window's close end with IDCANCEL, without checking or storing.
TEST(InputDialogTest, EscAndCloseStoreNothing) {
  for (bool by_escape : {true, false}) {
    const TaxCase before = MakeCase("1", "2", "3");
    TaxCase tax_case = before;
    ModalScript modal;
    modal.Step([&](QDialog& dialog) {
      // The empty children text would bring up a message if anything were checked, and "0" and "9"
      // differ from the old texts, so storing would show as well.
      RetypeCase(AsInput(dialog), "0", "", "9");
      if (by_escape)
        QTest::keyClick(AsInput(dialog).Field(2), Qt::Key_Escape);
      else
        dialog.close();
    });
    EXPECT_EQ(ExecDialog(new TInputDialog(nullptr, InputDataTemplate(), tax_case)), IDCANCEL);
    EXPECT_TRUE(modal.Boxes.empty());
    EXPECT_TRUE(SameBlock(tax_case, before));
  }
}

TEST(InputDialogTest, EnterPressesTheDefaultOk) {
  TaxCase tax_case{};
  ModalScript modal;
  modal.Step([](QDialog& dialog) {
    TInputDialog& input = AsInput(dialog);
    EXPECT_TRUE(static_cast<QPushButton*>(input.Control(IDOK))->isDefault());
    RetypeCase(input, "1", "2", "100000");
    // Enter goes to the children field, not to the button, so it is the dialog that must pass it
    // on to its default button.
    QTest::keyClick(input.Field(1), Qt::Key_Return);
  });
  EXPECT_EQ(ExecDialog(new TInputDialog(nullptr, InputDataTemplate(), tax_case)), IDOK);
  EXPECT_TRUE(SameBlock(tax_case, MakeCase("1", "2", "100000")));
}

TEST(InputDialogTest, FocusStartsInTheSpouseFieldAndFollowsTabAndMnemonics) {
  TaxCase tax_case{};
  TInputDialog dialog(nullptr, InputDataTemplate(), tax_case);
  dialog.show();
  // Without an active window there is no focus widget, and the key events below would have no
  // target.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  EXPECT_EQ(QApplication::focusWidget(), dialog.Field(0));

  // The Tab order is the three fields 101, 105, 107, then OK and Cancel, and back to 101. Each key
  // goes to the widget reached by the one before, so the order of this list matters.
  for (int id : {105, 107, IDOK, IDCANCEL, 101}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog.Control(id)) << "Tab to " << id;
  }
  // The letters belong to the labels, but the focus must land in the field beside each. Focus
  // starts in 101, so H comes last; that way each key has to move it.
  for (auto [key, id] : {std::pair{Qt::Key_K, 105}, {Qt::Key_S, 107}, {Qt::Key_H, 101}}) {
    QTest::keyClick(&dialog, key, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), dialog.Control(id)) << "mnemonic to " << id;
  }
}

// The dialog is never shown here, so title, size and positions must be in place once it is
// constructed.
TEST(InputDialogTest, ShowsTheTemplate) {
  TaxCase tax_case{};
  TInputDialog dialog(nullptr, InputDataTemplate(), tax_case);
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("前提条件入力"));
  EXPECT_EQ(dialog.size(), QSize(384, 194));
  EXPECT_EQ(dialog.Field(0)->geometry(), QRect(240, 26, 116, 24));
  EXPECT_EQ(dialog.Field(2)->geometry(), QRect(240, 116, 116, 24));
  // text() keeps the & sign, which marks the next letter as the mnemonic, here Alt+H.
  EXPECT_EQ(static_cast<QLabel*>(dialog.Control(100))->text(),
            QString::fromUtf8("&H 配偶者　有り=1, 無し=0"));
  EXPECT_EQ(static_cast<QLabel*>(dialog.Control(104))->text(), QString::fromUtf8("&K 子供の人数"));
  EXPECT_EQ(static_cast<QLabel*>(dialog.Control(106))->text(),
            QString::fromUtf8("&S 取得財産の価額    (千円)"));
  EXPECT_EQ(static_cast<QPushButton*>(dialog.Control(IDCANCEL))->text(), QStringLiteral("&Cancel"));
  EXPECT_EQ(dialog.Control(IDOK)->geometry(), QRect(106, 158, 72, 28));
}

}  // namespace
}  // namespace kavrel
