// TTaxWindow: the menu bar from menu 200.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>

#include "app/CommandTable.h"
#include "app/TaxWindow.h"
#include "app/resources/Resources.h"
#include "platform/paint/QtText.h"

namespace kavrel {

namespace {

constexpr const char* kCommandProperty = "kavrelCommand";

// The popup's object name from its mnemonic: "menu_F" for "ﾌｧｲﾙ(&F)".
QString PopupName(const QString& text) {
  const qsizetype mark = text.indexOf(QLatin1Char('&'));
  const QChar letter = mark >= 0 && mark + 1 < text.size() ? text.at(mark + 1) : QLatin1Char('_');
  return QStringLiteral("menu_") + letter;
}

// The menu bar's style: a separator in the bar moves the popups after it to
// the right end (the menu bar's own layout does this when the style asks
// for separators to be drawn). Everything else is the application's style.
class HelpAtRightEnd : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* result) const override {
    if (hint == SH_DrawMenuBarSeparator) return 1;
    return QProxyStyle::styleHint(hint, option, widget, result);
  }
};

}  // namespace

// The popups in their order on one bar; a separator before the Help popup
// places it at the right end, as its help flag asks. One bar keeps the
// arrow keys moving through all five popups.
void TTaxWindow::BuildMenu() {
  auto* bar = new QMenuBar(this);
  bar->setNativeMenuBar(false);  // the menu stays in the window
  auto* style = new HelpAtRightEnd;
  style->setParent(bar);
  bar->setStyle(style);
  setMenuBar(bar);
  bool help_placed = false;
  for (const MenuPopup& popup : MainMenu()) {
    if (popup.Help && !help_placed) {
      bar->addSeparator();
      help_placed = true;
    }
    const QString title = FromCp932(popup.Text);
    QMenu* menu = bar->addMenu(title);
    menu->setObjectName(PopupName(title));
    for (const MenuItem& item : popup.Items) {
      if (item.Text == nullptr) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(FromCp932(item.Text));
      const int command = item.Command;
      // The action is named after its command's constant ("CM_FILENEW").
      if (const WindowCommand* row = FindWindowCommand(command)) {
        action->setObjectName(QString::fromLatin1(row->Name));
      }
      action->setProperty(kCommandProperty, command);
      action->setMenuRole(QAction::NoRole);
      connect(action, &QAction::triggered, this, [this, command] { Dispatch(command); });
    }
  }
}

QAction* TTaxWindow::ActionFor(int command) const {
  const auto actions = findChildren<QAction*>();
  for (QAction* action : actions) {
    if (action->property(kCommandProperty).toInt() == command) return action;
  }
  return nullptr;
}

}  // namespace kavrel
