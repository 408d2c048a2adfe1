// The input command of the main window: the dialog through the menu, the
// echo box, the flags, and what stays as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <QAction>
#include <QImage>
#include <QTest>

#include "app/Caption.h"
#include "app/TaxWindow.h"
#include "app/resources/Commands.h"
#include "case/ui/InputDialog.h"
#include "platform/widgets/Edit.h"
#include "platform/widgets/RetainedSurface.h"
#include "tests/support/TaxCases.h"
#include "tests/support/qt/ModalScript.h"
#include "tests/support/qt/Typing.h"

namespace kavrel {
namespace {

using test::Click;
using test::MakeCase;
using test::ModalScript;
using test::RetypeCase;
using test::SameBlock;

constexpr const char* kEchoCaption = "\x93\xFC\x97\xCD\x8F\xEE\x95\xF1";  // 入力情報

// 配偶者 = <spouse>\n子　供 = <children>\n財産額 = <property>
std::string Echo(const char* spouse, const char* children, const char* property) {
  // The texts are joined in as given, never as numbers: "12ab" must come back as "12ab", not as
  // 12. The labels are CP932 bytes, so the result is compared with the box's CP932 text.
  return std::string("\x94\x7A\x8B\xF4\x8E\xD2 = ") + spouse +
         "\n\x8E\x71\x81\x40\x8B\x9F = " + children + "\n\x8D\xE0\x8E\x59\x8A\x7A = " + property;
}

// The script hands over a plain QDialog. The unchecked cast holds only while the input dialog is
// the one that is open.
void Fill(QDialog& dialog, const char* spouse, const char* children, const char* property) {
  RetypeCase(static_cast<TInputDialog&>(dialog), spouse, children, property);
}

class InputCommandTest : public testing::Test {
 protected:
  // A case loaded from a file, with a result on screen.
  InputCommandTest() : window(nullptr, kMainTitle) {
    // The order matters: the result is computed first, then the name and flags are set by hand,
    // and the snapshots come last. They so hold the exact state the command starts from.
    window.TaxCase = MakeCase("1", "2", "100000");
    window.CmResult();
    window.FileName = "/tmp/case.tax";
    window.IsNewFile = 0;
    window.IsDirty = 0;
    before_case = window.TaxCase;
    before_slots = window.ResultSlots;
    // copy() makes a deep copy, so later painting in the window cannot change the snapshot.
    before_image = window.DrawingArea().Image().copy();
    before_caption = window.windowTitle();
  }

  // Queue the script steps before calling this, because the modal dialog runs inside trigger().
  // The pending events are then handled so that an unwanted repaint would show in the image
  // comparison.
  void RunInput() {
    window.ActionFor(CM_INPUT)->trigger();
    QCoreApplication::processEvents();
  }

  // Both flags start at 0 and an accepted input sets both to 1, so they tell a cancelled run from
  // a stored one.
  void ExpectCaseUnchanged() {
    EXPECT_TRUE(SameBlock(window.TaxCase, before_case));
    EXPECT_EQ(window.IsNewFile, 0);
    EXPECT_EQ(window.IsDirty, 0);
  }

  // Nothing but the texts and the two flags: no result, caption or repaint.
  void ExpectDisplayUnchanged() {
    // The whole block is compared, so the lengths and offsets count as well as the texts.
    EXPECT_EQ(std::memcmp(&window.ResultSlots, &before_slots, sizeof before_slots), 0);
    EXPECT_EQ(window.NoResult, 0);
    EXPECT_EQ(window.FileName, "/tmp/case.tax");
    EXPECT_EQ(window.windowTitle(), before_caption);
    EXPECT_EQ(window.DrawingArea().Image(), before_image);
  }

  // Declared before the window, so it is built first and destroyed last and covers the window's
  // whole life.
  ModalScript modal;
  TTaxWindow window;
  TaxCase before_case;
  kavrel::ResultSlots before_slots;
  QImage before_image;
  QString before_caption;
};

// All three texts pass the checks although none is a plain number: "a" counts as 0, "+5" as 5 and
// "12ab" as 12.
TEST_F(InputCommandTest, OkEchoesTheTextsAsStoredAndMarksTheCaseUnsaved) {
  modal.Step([](QDialog& dialog) {
    Fill(dialog, "a", "+5", "12ab");
    Click(dialog, IDOK);
  });
  RunInput();
  EXPECT_EQ(modal.Dialogs.size(), 1u);
  ASSERT_EQ(modal.Boxes.size(), 1u);
  EXPECT_EQ(modal.Boxes[0].Cp932Text(), Echo("a", "+5", "12ab"));
  EXPECT_EQ(modal.Boxes[0].Cp932Caption(), kEchoCaption);
  EXPECT_EQ(modal.Boxes[0].Icon, QMessageBox::NoIcon);
  EXPECT_EQ(modal.Boxes[0].Buttons, 1);
  EXPECT_EQ(modal.Boxes[0].Owner, &window);
  EXPECT_STREQ(window.TaxCase.SpouseText, "a");
  EXPECT_STREQ(window.TaxCase.ChildrenText, "+5");
  EXPECT_STREQ(window.TaxCase.PropertyText, "12ab");
  EXPECT_EQ(window.IsDirty, 1);
  EXPECT_EQ(window.IsNewFile, 1);
  // The result on screen still belongs to 1, 2, 100000; storing new texts does not compute it
  // again.
  ExpectDisplayUnchanged();
}

TEST_F(InputCommandTest, NextInputOpensWithTheStoredTexts) {
  modal.Step([](QDialog& dialog) {
    Fill(dialog, "0", "10", "9999999");
    Click(dialog, IDOK);
  });
  RunInput();
  std::string shown[3];
  // The fields are read inside the step, while the dialog is open, and kept in an array that
  // outlives it.
  modal.Step([&](QDialog& dialog) {
    for (int i = 0; i < 3; ++i) shown[i] = static_cast<TInputDialog&>(dialog).Field(i)->Cp932Text();
    Click(dialog, IDCANCEL);
  });
  RunInput();
  EXPECT_EQ(shown[0], "0");
  EXPECT_EQ(shown[1], "10");
  EXPECT_EQ(shown[2], "9999999");
  ASSERT_EQ(modal.Boxes.size(), 1u);  // the echo of the first run only
  EXPECT_EQ(modal.Boxes[0].Cp932Text(), Echo("0", "10", "9999999"));
}

// These values would be accepted by OK, so only the Cancel keeps them out of the case.
TEST_F(InputCommandTest, CancelChangesNothing) {
  modal.Step([](QDialog& dialog) {
    Fill(dialog, "0", "3", "5");
    Click(dialog, IDCANCEL);
  });
  RunInput();
  EXPECT_TRUE(modal.Boxes.empty());
  ExpectCaseUnchanged();
  ExpectDisplayUnchanged();
}

// A property of "0" is refused and leaves the dialog open, so one step can press both buttons.
TEST_F(InputCommandTest, CancelAfterARejectedOkChangesNothing) {
  modal.Step([](QDialog& dialog) {
    Fill(dialog, "1", "2", "0");
    Click(dialog, IDOK);
    Click(dialog, IDCANCEL);
  });
  RunInput();
  ASSERT_EQ(modal.Boxes.size(), 1u);  // the error, no echo
  // 入力エラー
  EXPECT_EQ(modal.Boxes[0].Cp932Caption(), "\x93\xFC\x97\xCD\x83\x47\x83\x89\x81\x5B");
  EXPECT_NE(modal.Boxes[0].Owner, &window);  // owned by the dialog
  ExpectCaseUnchanged();
  ExpectDisplayUnchanged();
}

}  // namespace
}  // namespace kavrel
