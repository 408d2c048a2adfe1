// The CP932 byte limit of the edit control, through real key, paste and
// input-method events.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QTest>

#include "platform/paint/QtText.h"
#include "platform/widgets/Edit.h"
#include "tests/support/qt/QtStrings.h"
#include "tests/support/qt/Typing.h"

namespace kavrel {
namespace {

using test::Type;
using test::U;

// The text the field shows, as CP932: what the person sees, not only what
// the dialog reads.
std::string Shown(const TEdit& edit) { return ToCp932(edit.text()).value_or("<no CP932>"); }

struct Typed {
  int Limit;
  const char* Keys;      // UTF-8, one key event per character
  const char* Expected;  // CP932 bytes in the field
};

void PrintTo(const Typed& typed, std::ostream* out) {
  *out << "limit " << typed.Limit << ", keys " << typed.Keys;
}

class EditTypingTest : public testing::TestWithParam<Typed> {};

TEST_P(EditTypingTest, HoldsWholeCharactersWithinTheLimit) {
  TEdit edit(nullptr, GetParam().Limit);
  Type(&edit, GetParam().Keys);
  EXPECT_EQ(Shown(edit), GetParam().Expected);
  EXPECT_EQ(edit.Cp932Text(), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, EditTypingTest,
                         testing::Values(Typed{7, "12345678", "1234567"},  // no eighth byte
                                         Typed{1, "12", "1"},              // no second byte
                                         Typed{1, "あ1", "1"},    // a double-byte does not fit 1
                                         Typed{1, "ｱｲ", "\xB1"},  // half-width katakana counts 1
                                         Typed{2, "あ1", "\x82\xA0"},  // full after one double-byte
                                         Typed{2, "1あ2", "12"},       // あ needs 2, 1 is free
                                         Typed{7, "ｱｲｳｴｵｶｷｸ", "\xB1\xB2\xB3\xB4\xB5\xB6\xB7"},
                                         Typed{7, "あいう1え", "\x82\xA0\x82\xA2\x82\xA4\x31"},
                                         Typed{7, "1한€2", "12"}));  // no CP932 code: not entered

TEST(EditTest, RefusedKeyLeavesTextAndSelectionAsTheyWere) {
  TEdit edit(nullptr, 2);
  Type(&edit, "12");
  edit.setSelection(1, 1);  // "2" selected: a double-byte cannot replace it
  Type(&edit, "あ");
  EXPECT_EQ(edit.Cp932Text(), "12");
  EXPECT_EQ(edit.selectedText(), QStringLiteral("2"));
  Type(&edit, "9");  // a single byte can
  EXPECT_EQ(edit.Cp932Text(), "19");
}

struct Pasted {
  const char* Before;                   // UTF-8
  int SelectionStart, SelectionLength;  // -1: cursor at the end, nothing selected
  const char* Clipboard;                // UTF-8
  const char* Expected;                 // CP932
};

void PrintTo(const Pasted& pasted, std::ostream* out) {
  *out << pasted.Before << " + " << pasted.Clipboard;
}

class EditPasteTest : public testing::TestWithParam<Pasted> {
 protected:
  void Prepare(TEdit& edit) {
    edit.setText(U(GetParam().Before));
    if (GetParam().SelectionStart >= 0)
      edit.setSelection(GetParam().SelectionStart, GetParam().SelectionLength);
    else
      edit.end(false);
    QGuiApplication::clipboard()->setText(U(GetParam().Clipboard));
  }
};

// Ctrl+V, and the paste of the context menu and the middle button (the slot).
TEST_P(EditPasteTest, InsertsTheLongestRunThatFits) {
  TEdit by_key(nullptr, 7);
  Prepare(by_key);
  QTest::keyClick(&by_key, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Shown(by_key), GetParam().Expected) << "Ctrl+V";

  TEdit by_slot(nullptr, 7);
  Prepare(by_slot);
  by_slot.paste();
  EXPECT_EQ(Shown(by_slot), GetParam().Expected) << "paste()";
}

INSTANTIATE_TEST_SUITE_P(
    Clipboard, EditPasteTest,
    testing::Values(Pasted{"12", -1, -1, "34567890", "1234567"},
                    Pasted{"1234567", 2, 2, "abcdef", "12ab567"},      // replaces the selection
                    Pasted{"12345", -1, -1, "あい", "12345\x82\xA0"},  // whole characters
                    Pasted{"123456", -1, -1, "あ1", "123456"},         // the run stops at あ
                    Pasted{"123", 0, 0, "9876", "9876123"},            // at the cursor
                    Pasted{"", -1, -1, "12\n34", "12"},                // a line break ends it
                    Pasted{"1234567", -1, -1, "8", "1234567"}));

TEST(EditTest, PastedRunMovesTheCursorBehindIt) {
  TEdit edit(nullptr, 7);
  edit.setText(QStringLiteral("12"));
  edit.setCursorPosition(1);
  QGuiApplication::clipboard()->setText(QStringLiteral("abcdefgh"));
  edit.paste();
  EXPECT_EQ(Shown(edit), "1abcde2");
  EXPECT_EQ(edit.cursorPosition(), 6);
}

void SendInputMethod(TEdit& edit, const QString& preedit, const QString& commit) {
  QInputMethodEvent event(preedit, {});
  event.setCommitString(commit);
  QApplication::sendEvent(&edit, &event);
}

TEST(EditTest, InputMethodCommitIsCutToTheLimit) {
  TEdit children(nullptr, 2);
  SendInputMethod(children, QString(), U("あいう"));
  EXPECT_EQ(Shown(children), "\x82\xA0");

  TEdit spouse(nullptr, 1);
  SendInputMethod(spouse, QString(), U("あ"));
  EXPECT_EQ(Shown(spouse), "");
  SendInputMethod(spouse, QString(), U("ｶ1"));
  EXPECT_EQ(Shown(spouse), "\xB6");

  TEdit property(nullptr, 7);
  SendInputMethod(property, QString(), U("12한34"));
  EXPECT_EQ(Shown(property), "12");
}

QImage Shot(TEdit& edit) {
  edit.resize(116, 24);
  return edit.grab().toImage();
}

// A commit that does not fit is cut, but the pre-edit text of the same event
// shows as if the commit had fitted.
TEST(EditTest, InputMethodPreeditIsLeftAlone) {
  TEdit cut(nullptr, 2);
  SendInputMethod(cut, U("か"), U("あい"));
  TEdit fitting(nullptr, 2);
  SendInputMethod(fitting, U("か"), U("あ"));
  TEdit plain(nullptr, 2);
  SendInputMethod(plain, QString(), U("あ"));

  EXPECT_EQ(Shown(cut), "\x82\xA0");
  EXPECT_EQ(Shot(cut), Shot(fitting));
  EXPECT_NE(Shot(cut), Shot(plain));  // the pre-edit is drawn

  SendInputMethod(cut, QString(), U("か"));  // committing it: no room left
  EXPECT_EQ(cut.Cp932Text(), "\x82\xA0");
}

// Texts from a case file: bytes that do not decode, and a code that decodes
// to a character whose own code is another.
TEST(EditTest, UntouchedTextGivesBackItsBytes) {
  for (const char* bytes : {"1\xA0", "\x85\x40", "\xED\x40", "12\x80"}) {
    TEdit edit(nullptr, 7);
    edit.SetCp932Text(bytes);
    EXPECT_EQ(edit.Cp932Text(), bytes);
  }
}

TEST(EditTest, EditedTextDropsWhatDidNotDecode) {
  TEdit edit(nullptr, 7);
  edit.SetCp932Text("1\xA0");
  edit.end(false);
  Type(&edit, "5");
  EXPECT_EQ(edit.Cp932Text(), "15");
  QTest::keyClick(&edit, Qt::Key_Backspace);  // back to the text set: its bytes again
  EXPECT_EQ(edit.Cp932Text(), "1\xA0");
}

TEST(EditTest, SetTextIsCutAtWholeCharacters) {
  TEdit edit(nullptr, 2);
  edit.SetCp932Text("1\x82\xA0");  // "1あ" needs 3
  EXPECT_EQ(edit.Cp932Text(), "1");
  EXPECT_EQ(edit.text(), QStringLiteral("1"));
}

TEST(EditTest, UndoBringsBackDeletedText) {
  TEdit edit(nullptr, 2);
  edit.SetCp932Text("\x85\x40");  // shown as U+FFFD, which cannot be typed
  edit.selectAll();
  QTest::keyClick(&edit, Qt::Key_Delete);
  EXPECT_EQ(edit.Cp932Text(), "");
  edit.undo();
  EXPECT_EQ(edit.Cp932Text(), "\x85\x40");
}

}  // namespace
}  // namespace kavrel
