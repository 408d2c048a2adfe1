// Message boxes, answered through the modal seam.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <algorithm>

#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Modal.h"

namespace kavrel {
namespace {

// Records the box it is shown and answers by clicking the button whose text
// is `Choice` (no button: no answer).
class AnsweringHandler : public ModalHandler {
 public:
  QString Choice;
  int Shown = 0;
  // The properties are copied out of the box because the tests look at them after MessageBox has
  // returned.
  QString Text, Caption, DefaultButton;
  Qt::TextFormat Format = Qt::AutoText;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  Qt::WindowModality Modality = Qt::NonModal;
  QWidget* Parent = nullptr;
  QStringList Buttons;

  int RunDialog(QDialog&) override { return IDCANCEL; }
  int RunMessageBox(QMessageBox& box) override {
    ++Shown;
    Text = box.text();
    Caption = box.windowTitle();
    Format = box.textFormat();
    Icon = box.icon();
    Modality = box.windowModality();
    Parent = box.parentWidget();
    DefaultButton = box.defaultButton() ? box.defaultButton()->text() : QString();
    // One handler answers several boxes in a test, so the list has to start empty or it would also
    // hold the buttons of earlier boxes.
    Buttons.clear();
    QAbstractButton* chosen = nullptr;
    for (QAbstractButton* button : box.buttons()) {
      Buttons << button->text();
      if (button->text() == Choice) chosen = button;
    }
    // Sorting makes the comparison independent of the order in which Qt lists the buttons. By code
    // point, the text of kNo comes before that of kYes.
    Buttons.sort();
    // With no matching button the pointer is still null, and the answer is then 0.
    return MessageBoxAnswer(chosen);
  }
};

class MessageBoxTest : public testing::Test {
 protected:
  // The handler is registered globally by address. TearDown runs before the fixture's members are
  // destroyed, so no pointer to a dead handler stays behind.
  void SetUp() override { SetModalHandler(&handler); }
  void TearDown() override { SetModalHandler(nullptr); }
  AnsweringHandler handler;
  QWidget owner;
};

// The handler compares whole button texts, so these must match the box's buttons exactly, the
// mnemonic part included.
const QString kYes = QString::fromUtf8("はい(&Y)");
const QString kNo = QString::fromUtf8("いいえ(&N)");

TEST_F(MessageBoxTest, YesNoQuestionWithOurButtonsAndYesTheDefault) {
  handler.Choice = kNo;
  const int answer =
      MessageBox(&owner, QString::fromUtf8("終了してよろしいですか？"),
                 QString::fromUtf8("前提条件が変更されています"), MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(answer, IDNO);
  EXPECT_EQ(handler.Shown, 1);
  EXPECT_EQ(handler.Icon, QMessageBox::Question);
  EXPECT_EQ(handler.Buttons, (QStringList{kNo, kYes}));
  // The default button is checked apart from the answer: here No is clicked although Yes is the
  // default.
  EXPECT_EQ(handler.DefaultButton, kYes);
  EXPECT_EQ(handler.Caption, QString::fromUtf8("前提条件が変更されています"));
  EXPECT_EQ(handler.Parent, &owner);
  EXPECT_EQ(handler.Modality, Qt::ApplicationModal);

  handler.Choice = kYes;
  EXPECT_EQ(MessageBox(&owner, QString("q"), QString("c"), MB_YESNO | MB_ICONQUESTION), IDYES);
  // An empty choice matches no button, so the box goes unanswered. The result 0 differs from both
  // IDYES and IDNO.
  handler.Choice.clear();
  EXPECT_EQ(MessageBox(&owner, QString("q"), QString("c"), MB_YESNO | MB_ICONQUESTION), 0);
}

TEST_F(MessageBoxTest, OkBoxesAndTheirIcons) {
  struct Case {
    unsigned Style;
    QMessageBox::Icon Icon;
  };
  // A style made of an icon flag alone still gives a box with the single button OK.
  for (const Case c :
       {Case{MB_OK, QMessageBox::NoIcon}, Case{MB_ICONEXCLAMATION, QMessageBox::Warning},
        Case{MB_ICONQUESTION, QMessageBox::Question}}) {
    handler.Choice = QStringLiteral("OK");
    EXPECT_EQ(MessageBox(&owner, QString("t"), QString("c"), c.Style), IDOK);
    EXPECT_EQ(handler.Icon, c.Icon) << c.Style;
    EXPECT_EQ(handler.Buttons, QStringList{QStringLiteral("OK")});
  }
}

TEST_F(MessageBoxTest, TextIsAlwaysPlain) {
  handler.Choice = QStringLiteral("OK");
  // With Qt's automatic format, tags like these would be taken as rich text and vanish from the
  // message. The text also holds an ampersand and a line break, which have to arrive unchanged.
  const QString text = QStringLiteral("<b>C:/cases/a&b.tax</b> が\n見つかりません.");
  MessageBox(&owner, text, QStringLiteral("<i>caption</i>"), MB_ICONEXCLAMATION);
  EXPECT_EQ(handler.Format, Qt::PlainText);
  EXPECT_EQ(handler.Text, text);
  EXPECT_EQ(handler.Caption, QStringLiteral("<i>caption</i>"));
}

TEST_F(MessageBoxTest, Cp932TextsAreDecoded) {
  handler.Choice = QStringLiteral("OK");
  // The string_view overload takes CP932. The unassigned code 85 40 becomes a single replacement
  // character, and the lines before it are kept.
  MessageBox(&owner, std::string_view("1\n2\n\x85\x40"),  // an undecodable last line
             std::string_view("\x93\xfc\x97\xcd\x8f\xee\x95\xf1"), MB_OK);  // 入力情報
  EXPECT_EQ(handler.Text, QString::fromUtf8("1\n2\n\uFFFD"));
  EXPECT_EQ(handler.Caption, QString::fromUtf8("入力情報"));
}

// Shows the box it is given, notes its width, and hides it unanswered.
class ShowingHandler : public ModalHandler {
 public:
  int Width = 0;
  int Height = 0;
  int RunDialog(QDialog&) override { return IDCANCEL; }
  int RunMessageBox(QMessageBox& box) override {
    // The size is read only after the box is shown, when its layout has been applied. Hiding it
    // again leaves no window behind, and the 0 returned stands for no answer.
    box.show();
    Width = box.width();
    Height = box.height();
    box.hide();
    return 0;
  }
};

// A short text under a long caption: the box is as wide as the caption in
// the bold title font and 100 pixels for the title bar's buttons; a short
// caption leaves the box as Qt sizes it, with the same height either way.
TEST(MessageBoxWidth, RoomForTheWholeCaptionBesideTheTitleBarsButtons) {
  // There is no fixture here, so the test registers its handler itself and has to clear it before
  // this local object goes away.
  ShowingHandler handler;
  SetModalHandler(&handler);
  QWidget owner;
  QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  title.setBold(true);
  const QString caption =
      QString::fromUtf8("前提条件が変更されています、前提条件が変更されています");
  MessageBox(&owner, QStringLiteral("t"), caption, MB_OK);
  EXPECT_GE(handler.Width, QFontMetrics(title).horizontalAdvance(caption) + 100);
  // The next box overwrites the handler's sizes, so the height is kept for the comparison.
  const int long_height = handler.Height;
  MessageBox(&owner, QStringLiteral("t"), QStringLiteral("c"), MB_OK);
  // Text and button are the same as before and only the caption is short. A box narrower than the
  // long caption shows that the width above came from the caption.
  EXPECT_LT(handler.Width, QFontMetrics(title).horizontalAdvance(caption));
  EXPECT_EQ(handler.Height, long_height);
  SetModalHandler(nullptr);
}

TEST(MessageBoxAnswer, ForeignButtonsAndNoneHaveNoAnswer) {
  QMessageBox box;
  EXPECT_EQ(MessageBoxAnswer(nullptr), 0);
  // Even a standard Yes button has no answer when it was added directly to a box that MessageBox
  // did not build. The answer does not follow from Qt's button role.
  EXPECT_EQ(MessageBoxAnswer(box.addButton(QMessageBox::Yes)), 0);
}

}  // namespace
}  // namespace kavrel
