/*
 * Turns a dialog template into a fixed-size Qt dialog in two stages. The constructor settles the
 * font, the size of a dialog unit and the window size; Build later creates the widgets, chains the
 * tab order, links labels to their controls and picks the initial focus. controls_ runs parallel
 * to template_.Controls, index for index, and the label, focus and id lookups rely on that.
 * Showing the dialog triggers Build and then the placement over the owner; the OK and Cancel
 * buttons end it through accept and reject.
 */
#include "platform/widgets/Dialog.h"

#include <cctype>
#include <cstring>
#include <string>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>

#include "platform/paint/CellFont.h"
#include "platform/paint/QtText.h"
#include "platform/widgets/Modal.h"

namespace kavrel {

namespace {

// The system font's cell, in pixels.
constexpr int kSystemCellWidth = CellFont::kNarrowWidth;
constexpr int kSystemCellHeight = CellFont::kCellHeight;

// Rounds x × numerator / denominator to the nearest integer (non-negative x).
int MulDiv(int x, int numerator, int denominator) {
  // Adding half the denominator before the division rounds to nearest: 5 units at a width of 7
  // pixels give (35 + 2) / 4 = 9 for 8.75.
  return (x * numerator + denominator / 2) / denominator;
}

// These kinds form the tab order, can receive the initial focus and can be a label's buddy; labels
// and icons are passed over.
bool TakesFocus(ControlKind kind) {
  return kind == ControlKind::Edit || kind == ControlKind::PushButton ||
         kind == ControlKind::DefaultPushButton || kind == ControlKind::ListBox;
}

QString IconPath(const char* name) {
  std::string path = ":/kavrel/";
  for (const char* p = name; *p != '\0'; ++p) {
    // std::tolower is undefined for negative values other than EOF, so a char that may be signed
    // is cast first.
    path += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  }
  path += ".png";
  return QString::fromStdString(path);
}

QString ControlText(const DialogControl& control) {
  return control.Text != nullptr ? FromCp932(control.Text) : QString();
}

}  // namespace

TDialog::TDialog(QWidget* parent, const DialogTemplate& dialog_template)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      template_(dialog_template),
      base_(TemplateUnitBase(dialog_template)) {
  setModal(true);
  setWindowTitle(FromCp932(template_.Caption != nullptr ? template_.Caption : ""));
  // The controls are created later as children of this dialog and inherit its font, so
  // CreateControl sets none.
  setFont(TemplateFont(template_));
  const QRect frame = ToPixels(template_.X, template_.Y, template_.W, template_.H);
  setFixedSize(frame.size());
}

TDialog::~TDialog() = default;

QFont TDialog::TemplateFont(const DialogTemplate& dialog_template) {
  // The system font is the font of the fixed text cells.
  if (dialog_template.FontName == nullptr) return CellFont::Instance().Font();
  QFont font(FromCp932(dialog_template.FontName));
  if (std::strcmp(dialog_template.FontName, "Tms Rmn") == 0) {
    font = QFont(QStringLiteral("serif"));
    font.setStyleHint(QFont::Serif);
  }
  // Set after the serif replacement, which makes a new QFont and would lose the size. Qt needs a
  // positive point size, so 0 or less becomes 10.
  font.setPointSize(dialog_template.FontPoints > 0 ? dialog_template.FontPoints : 10);
  return font;
}

TDialog::UnitBase TDialog::TemplateUnitBase(const DialogTemplate& dialog_template) {
  if (dialog_template.FontName == nullptr) return {kSystemCellWidth, kSystemCellHeight};
  const QFontMetrics metrics(TemplateFont(dialog_template));
  static const QString kLetters =
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // The width of the 52 letters divided by 26 is twice the average; adding 1 before halving rounds
  // it: 390 pixels give 15, then 8 for an average of 7.5. An average of 0 falls back to the system
  // cell's width, so that horizontal sizes do not collapse.
  const int average = (metrics.horizontalAdvance(kLetters) / 26 + 1) / 2;
  return {average > 0 ? average : kSystemCellWidth, metrics.height()};
}

QRect TDialog::ToPixels(int x, int y, int w, int h) const {
  // Position and size are rounded separately, so edges can differ by a pixel: at a width of 7, x =
  // 3 and w = 3 end at 5 + 5 = 10, while 6 units give 11.
  return QRect(MulDiv(x, base_.Width, 4), MulDiv(y, base_.Height, 8), MulDiv(w, base_.Width, 4),
               MulDiv(h, base_.Height, 8));
}

void TDialog::Build() {
  if (built_) return;
  // Set before any widget exists, so that a factory calling Control does not start a second build;
  // it finds the controls created so far.
  built_ = true;
  controls_.reserve(template_.Controls.size());
  QWidget* previous = nullptr;
  for (const DialogControl& control : template_.Controls) {
    QWidget* widget = CreateControl(control);
    // A null widget is stored too, because dropping it would shift the later entries against
    // template_.Controls.
    controls_.push_back(widget);
    if (widget == nullptr) continue;
    const QRect rect = ToPixels(control.X, control.Y, control.W, control.H);
    if (control.Kind == ControlKind::Icon) {
      widget->move(rect.topLeft());
      widget->adjustSize();
    } else {
      widget->setGeometry(rect);
    }
    ConnectButton(widget, control.Id);
    if (TakesFocus(control.Kind)) {
      if (previous != nullptr) setTabOrder(previous, widget);
      previous = widget;
    }
  }
  // Runs after the loop because a label's buddy stands later in the template and must already
  // exist.
  SetBuddies();
  // The first control that takes the focus has it, as in a classic dialog.
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i] != nullptr && TakesFocus(template_.Controls[i].Kind)) {
      controls_[i]->setFocus();
      break;
    }
  }
}

QWidget* TDialog::CreateControl(const DialogControl& control) {
  switch (control.Kind) {
    case ControlKind::Static:
    case ControlKind::CentredStatic: {
      auto* label = new QLabel(ControlText(control), this);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(
          (control.Kind == ControlKind::CentredStatic ? Qt::AlignHCenter : Qt::AlignLeft) |
          Qt::AlignTop);
      return label;
    }
    case ControlKind::Edit:
      return CreateEdit(control);
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton: {
      auto* button = new QPushButton(ControlText(control), this);
      button->setDefault(control.Kind == ControlKind::DefaultPushButton);
      return button;
    }
    case ControlKind::Icon: {
      auto* label = new QLabel(this);
      if (control.Text != nullptr) label->setPixmap(QPixmap(IconPath(control.Text)));
      return label;
    }
    case ControlKind::ListBox:
      return new QListWidget(this);
  }
  // Reached for a kind outside the enumeration; Build skips the null entry.
  return nullptr;
}

QWidget* TDialog::CreateEdit(const DialogControl&) { return new QLineEdit(this); }

void TDialog::ConnectButton(QWidget* widget, int id) {
  // The cast gives null for a null widget or one that is no button, so the ids act on buttons
  // alone. Buttons with other ids get no connection here.
  auto* button = qobject_cast<QAbstractButton*>(widget);
  if (button == nullptr) return;
  if (id == IDOK) {
    connect(button, &QAbstractButton::clicked, this, &TDialog::accept);
  } else if (id == IDCANCEL) {
    connect(button, &QAbstractButton::clicked, this, &TDialog::reject);
  }
}

// A label's mnemonic moves the focus to the next control in template order
// that takes it; a label with none shows its text without the mnemonic mark.
void TDialog::SetBuddies() {
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    auto* label = qobject_cast<QLabel*>(controls_[i]);
    // A label with a pixmap is an icon and has no mnemonic to link.
    if (label == nullptr || label->pixmap().isNull() == false) continue;
    QWidget* buddy = nullptr;
    for (std::size_t j = i + 1; j < controls_.size() && buddy == nullptr; ++j) {
      if (controls_[j] != nullptr && TakesFocus(template_.Controls[j].Kind)) buddy = controls_[j];
    }
    label->setTextFormat(Qt::PlainText);
    if (buddy != nullptr) {
      label->setBuddy(buddy);
    } else {
      QString text = label->text();
      // QLabel shows ampersands literally when it has no buddy. Doubled ones are parked as \x01
      // while the single marks are removed: "A && &B" becomes "A & B".
      text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
      text.remove(QLatin1Char('&'));
      text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
      label->setText(text);
    }
  }
}

QWidget* TDialog::Control(int id) {
  Build();
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (template_.Controls[i].Id == id) return controls_[i];
  }
  return nullptr;
}

void TDialog::accept() {
  if (CanClose()) done(IDOK);
}

// The result is IDCANCEL (2), not QDialog::Rejected (0), so a caller must compare it with the ids
// instead of testing for zero.
void TDialog::reject() { done(IDCANCEL); }

void TDialog::setVisible(bool visible) {
  if (visible) {
    Build();
    // Must precede QDialog::setVisible, which picks a position of its own for a dialog that has
    // not been moved.
    PlaceAtTemplate(this, parentWidget(), template_);
  }
  QDialog::setVisible(visible);
}

void PlaceAtTemplate(QWidget* dialog, QWidget* owner, const DialogTemplate& dialog_template) {
  if (owner == nullptr) return;
  // Measuring from the central widget leaves the main window's menu and tool bars out of the
  // offset.
  if (auto* main = qobject_cast<QMainWindow*>(owner); main != nullptr && main->centralWidget()) {
    owner = main->centralWidget();
  }
  const TDialog::UnitBase base = TDialog::TemplateUnitBase(dialog_template);
  const QPoint offset(MulDiv(dialog_template.X, base.Width, 4),
                      MulDiv(dialog_template.Y, base.Height, 8));
  dialog->move(owner->mapToGlobal(offset));
}

}  // namespace kavrel
