// TTaxWindow: the menu bar from menu 200.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>

#include "app/TaxWindow.h"
#include "app/resources/Commands.h"
#include "app/resources/Resources.h"
#include "platform/paint/QtText.h"

namespace kavrel {

namespace {

constexpr const char* kCommandProperty = "kavrelCommand";

// The object name of the action of a command: its constant's name.
QString CommandName(int command) {
  switch (command) {
    case CM_FILENEW:
      return QStringLiteral("CM_FILENEW");
    case CM_FILEOPEN:
      return QStringLiteral("CM_FILEOPEN");
    case CM_FILESAVE:
      return QStringLiteral("CM_FILESAVE");
    case CM_FILESAVEAS:
      return QStringLiteral("CM_FILESAVEAS");
    case CM_EXIT:
      return QStringLiteral("CM_EXIT");
    case CM_INPUT:
      return QStringLiteral("CM_INPUT");
    case CM_RESULT:
      return QStringLiteral("CM_RESULT");
    case CM_GRAPH:
      return QStringLiteral("CM_GRAPH");
    case CM_ABOUT:
      return QStringLiteral("CM_ABOUT");
    default:
      return QStringLiteral("CM_%1").arg(command);
  }
}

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
      action->setObjectName(CommandName(item.Command));
      action->setProperty(kCommandProperty, item.Command);
      action->setMenuRole(QAction::NoRole);
      const int command = item.Command;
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
