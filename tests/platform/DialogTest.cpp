// The generic dialog: geometry from dialog units, controls by id, tab order,
// mnemonics, and the OK / Cancel protocol.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/paint/QtText.h"
#include "platform/widgets/Dialog.h"
#include "platform/widgets/Modal.h"

namespace kavrel {
namespace {

// A system-font dialog shaped like a small input form.
const DialogTemplate& FormTemplate() {
  // The object is static so that the returned reference stays valid for every caller. The header
  // gives title, position and size, then no font name and size 0 for the system font. A control
  // row gives kind, id, text, x, y, width and height, in dialog units; the order of the rows is
  // the tab order.
  static const DialogTemplate form{
      "\x93\xfc\x97\xcd",  // 入力
      61,
      33,
      192,
      97,
      nullptr,
      0,
      {
          {ControlKind::Static, 100, "&H \x94\x7a\x8b\xf4\x8e\xd2", 12, 14, 99, 8},  // &H 配偶者
          {ControlKind::Edit, 101, nullptr, 120, 13, 58, 12},
          {ControlKind::Static, 104, "&K", 12, 38, 67, 8},
          {ControlKind::Edit, 105, nullptr, 120, 36, 58, 12},
          {ControlKind::DefaultPushButton, 1, "&OK", 53, 79, 36, 14},
          {ControlKind::PushButton, 2, "&Cancel", 101, 79, 36, 14},
      }};
  return form;
}

// Counts the questions to CanClose and answers them with `answer`.
class TCountingDialog : public TDialog {
 public:
  explicit TCountingDialog(const DialogTemplate& t) : TDialog(nullptr, t) {}
  // The count rises whether the answer is yes or no, so a test can tell a refused close from one
  // where the question was never put.
  bool CanClose() override {
    ++asked;
    return answer;
  }
  int asked = 0;
  bool answer = true;

 protected:
  QWidget* CreateEdit(const DialogControl& control) override {
    // The dialog is the parent and so owns the edit. The name made from the id lets a test
    // recognise edits that came from this override.
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("own-edit-%1").arg(control.Id));
    return edit;
  }
};

// The event goes straight to the target and is handled before sendEvent returns, so the outcome
// can be checked at once without running the event loop.
void SendKey(QWidget* target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
}

TEST(DialogTest, SystemFontDialogIsTwiceItsUnitsAndFixed) {
  TDialog dialog(nullptr, FormTemplate());
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("入力"));
  // One unit is two pixels in both directions with the system font: 192 by 97 units become 384 by
  // 194 pixels. Equal minimum and maximum sizes keep the user from resizing.
  EXPECT_EQ(dialog.size(), QSize(384, 194));
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  EXPECT_EQ(dialog.Control(101)->geometry(), QRect(240, 26, 116, 24));
  EXPECT_EQ(dialog.Control(1)->geometry(), QRect(106, 158, 72, 28));
  EXPECT_EQ(dialog.Control(999), nullptr);
}

TEST(DialogTest, NamedFontScalesByItsMetrics) {
  const DialogTemplate serif{"About", 0, 0, 104, 111, "Tms Rmn", 10, {}};
  const TDialog::UnitBase base = TDialog::TemplateUnitBase(serif);
  // The exact metrics depend on the fonts of the machine, so only lower bounds are checked here.
  // The size checks below use the measured base.
  EXPECT_GT(base.Width, 2);
  EXPECT_GT(base.Height, 8);
  TDialog dialog(nullptr, serif);
  EXPECT_EQ(dialog.font().styleHint(), QFont::Serif);
  EXPECT_EQ(dialog.font().pointSize(), 10);
  // Widths count in quarters of the base width and heights in eighths of the base height, rounded
  // to the nearest pixel. With a base height of 17, 111 * 17 = 1887, and (1887 + 4) / 8 gives 236.
  EXPECT_EQ(dialog.width(), (104 * base.Width + 2) / 4);
  EXPECT_EQ(dialog.height(), (111 * base.Height + 4) / 8);
}

TEST(DialogTest, TabOrderIsTemplateOrderAndMnemonicsReachTheNextControl) {
  TDialog dialog(nullptr, FormTemplate());
  QWidget* order[] = {dialog.Control(101), dialog.Control(105), dialog.Control(1),
                      dialog.Control(2)};
  for (int i = 0; i + 1 < 4; ++i) {
    // The focus chain also holds widgets that take no focus, such as the labels, so the loop below
    // skips those before comparing.
    QWidget* next = order[i]->nextInFocusChain();
    while (next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
    EXPECT_EQ(next, order[i + 1]) << i;
  }
  // A label's mnemonic moves the focus to its buddy, which is the control that follows the label
  // in the template.
  EXPECT_EQ(qobject_cast<QLabel*>(dialog.Control(100))->buddy(), dialog.Control(101));
  EXPECT_EQ(qobject_cast<QLabel*>(dialog.Control(104))->buddy(), dialog.Control(105));
  EXPECT_TRUE(qobject_cast<QPushButton*>(dialog.Control(1))->isDefault());
  EXPECT_FALSE(qobject_cast<QPushButton*>(dialog.Control(2))->isDefault());
}

TEST(DialogTest, DerivedClassSuppliesTheEditControls) {
  TCountingDialog dialog(FormTemplate());
  // A virtual call made in the constructor of TDialog would not reach the derived class. These
  // names therefore also show that the edits are created only after the base class is constructed.
  EXPECT_EQ(dialog.Control(101)->objectName(), QStringLiteral("own-edit-101"));
  EXPECT_EQ(dialog.Control(105)->objectName(), QStringLiteral("own-edit-105"));
}

TEST(DialogTest, OkEndsOnlyWhenCanCloseAllows) {
  TCountingDialog dialog(FormTemplate());
  dialog.show();
  dialog.answer = false;
  // With the answer no, the click asks once and the dialog stays open. It can then be ended by a
  // second attempt on the same object.
  qobject_cast<QPushButton*>(dialog.Control(1))->click();
  EXPECT_EQ(dialog.asked, 1);
  EXPECT_TRUE(dialog.isVisible());

  dialog.answer = true;
  SendKey(dialog.Control(105), Qt::Key_Return);  // Enter reaches the default button
  EXPECT_EQ(dialog.asked, 2);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), IDOK);
}

TEST(DialogTest, CancelEscapeAndCloseEndWithCancelWithoutAsking) {
  const std::pair<const char*, std::function<void(TCountingDialog&)>> ways[] = {
      {"Cancel button",
       [](TCountingDialog& d) { qobject_cast<QPushButton*>(d.Control(2))->click(); }},
      {"Esc", [](TCountingDialog& d) { SendKey(d.Control(101), Qt::Key_Escape); }},
      {"close", [](TCountingDialog& d) { d.close(); }},
  };
  for (const auto& [name, end] : ways) {
    TCountingDialog dialog(FormTemplate());
    // The dialog has to be visible first, or the check that it was closed would hold without
    // anything having happened.
    dialog.show();
    end(dialog);
    EXPECT_FALSE(dialog.isVisible()) << name;
    EXPECT_EQ(dialog.result(), IDCANCEL) << name;
    // The answer is left at true, so only the count can show that these ways out do not consult
    // CanClose.
    EXPECT_EQ(dialog.asked, 0) << name;
  }
}

}  // namespace
}  // namespace kavrel
