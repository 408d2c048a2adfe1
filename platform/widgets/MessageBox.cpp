#include "platform/widgets/MessageBox.h"

#include <QAbstractButton>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QVariant>

#include "platform/paint/QtText.h"
#include "platform/widgets/Modal.h"

namespace kavrel {
namespace {

constexpr unsigned kButtonMask = 0x0F;
constexpr unsigned kIconMask = 0xF0;
constexpr unsigned kIconHand = 0x10;
constexpr unsigned kIconAsterisk = 0x40;
constexpr const char* kAnswerProperty = "kavrelAnswer";
// The room that a window manager's title bar takes beside the caption: its
// buttons and the icon of the window menu.
constexpr int kTitleBarButtonsWidth = 100;

QMessageBox::Icon IconOf(unsigned style) {
  switch (style & kIconMask) {
    case kIconHand:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
      return QMessageBox::Warning;
    case kIconAsterisk:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

QPushButton* AddButton(QMessageBox& box, const QString& text, QMessageBox::ButtonRole role,
                       int answer) {
  QPushButton* button = box.addButton(text, role);
  button->setProperty(kAnswerProperty, answer);
  return button;
}

// Our own button texts, so that installed translations never change them.
void AddButtons(QMessageBox& box, unsigned style) {
  if ((style & kButtonMask) == MB_YESNO) {
    QPushButton* yes = AddButton(box, QString::fromUtf8("はい(&Y)"), QMessageBox::YesRole, IDYES);
    QPushButton* no = AddButton(box, QString::fromUtf8("いいえ(&N)"), QMessageBox::NoRole, IDNO);
    box.setDefaultButton((style & MB_DEFBUTTON2) != 0 ? no : yes);
  } else {
    // MB_OK, and the other button sets, which the program does not use.
    box.setDefaultButton(AddButton(box, QStringLiteral("OK"), QMessageBox::AcceptRole, IDOK));
  }
}

// At least as wide as the caption needs in the title font (bold, as most
// managers draw it) beside the title bar's buttons, as the classic system
// sized a box to its caption: Qt's own allowance cuts captions of narrow
// boxes under several managers. The button row spans the box, so its least
// width sets the box's; the height stays.
void FitCaption(QMessageBox& box, const QString& caption) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  font.setBold(true);
  const int needed = QFontMetrics(font).horizontalAdvance(caption) + kTitleBarButtonsWidth;
  auto* buttons = box.findChild<QWidget*>(QStringLiteral("qt_msgbox_buttonbox"));
  if (buttons == nullptr || box.layout() == nullptr) return;
  const QMargins margins = box.layout()->contentsMargins();
  buttons->setMinimumWidth(needed - margins.left() - margins.right());
}

}  // namespace

int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned style) {
  QMessageBox box(owner);
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  box.setWindowTitle(caption);
  box.setIcon(IconOf(style));
  box.setWindowModality(Qt::ApplicationModal);
  AddButtons(box, style);
  FitCaption(box, caption);
  const ModalRun run;
  return CurrentModalHandler().RunMessageBox(box);
}

int MessageBox(QWidget* owner, std::string_view cp932_text, std::string_view cp932_caption,
               unsigned style) {
  return MessageBox(owner, FromCp932(cp932_text), FromCp932(cp932_caption), style);
}

int MessageBoxAnswer(const QAbstractButton* button) {
  if (!button) return 0;
  const QVariant answer = button->property(kAnswerProperty);
  return answer.isValid() ? answer.toInt() : 0;
}

}  // namespace kavrel
