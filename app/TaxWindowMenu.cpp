// TTaxWindow: the menu bar from menu 200, the drawing area's menu and the
// keys that reach it. Every action of the window is made here.
#include <QAction>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>

#include "app/CommandTable.h"
#include "app/TaxWindow.h"
#include "app/resources/Commands.h"
#include "app/resources/Resources.h"
#include "platform/paint/QtText.h"
#include "platform/widgets/RetainedSurface.h"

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

// The action of a menu item in `menu`, named after its command's constant
// ("CM_FILENEW"), dispatching its command.
QAction* AddCommandAction(TTaxWindow& window, QMenu& menu, const MenuItem& item) {
  QAction* action = menu.addAction(FromCp932(item.Text));
  const int command = item.Command;
  if (const WindowCommand* row = FindWindowCommand(command)) {
    action->setObjectName(QString::fromLatin1(row->Name));
  }
  action->setProperty(kCommandProperty, command);
  action->setMenuRole(QAction::NoRole);
  QObject::connect(action, &QAction::triggered, &window,
                   [&window, command] { window.Dispatch(command); });
  return action;
}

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
      AddCommandAction(*this, *menu, item);
    }
  }
  BuildDrawingAreaMenu();
}

// The drawing area's menu. Its actions also belong to the window, so that
// their keys (copy: Ctrl+C and Ctrl+Insert; print: Ctrl+P) work while it is
// closed; menu 200 carries no keys. Shift+F10 and the Menu key open it at
// the drawing area's corner, as the window system's keyboard menu request
// does.
void TTaxWindow::BuildDrawingAreaMenu() {
  drawing_area_menu_ = new QMenu(this);
  drawing_area_menu_->setObjectName(QStringLiteral("DrawingAreaMenu"));
  for (const MenuItem& item : kavrel::DrawingAreaMenu()) {
    QAction* action = AddCommandAction(*this, *drawing_area_menu_, item);
    if (item.Command == CM_COPYTABLE) {
      action->setShortcuts(
          {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    } else if (item.Command == CM_PRINT) {
      action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    }
    addAction(action);
  }
  auto* open = new QAction(this);
  open->setObjectName(QStringLiteral("OpenDrawingAreaMenu"));
  open->setShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)});
  connect(open, &QAction::triggered, this,
          [this] { ShowDrawingAreaMenu(surface_->mapToGlobal(QPoint(0, 0))); });
  addAction(open);
  UpdateOutputActions();
}

void TTaxWindow::contextMenuEvent(QContextMenuEvent* event) {
  if (event->reason() != QContextMenuEvent::Mouse) {
    ShowDrawingAreaMenu(surface_->mapToGlobal(QPoint(0, 0)));
  } else if (surface_->geometry().contains(event->pos())) {
    ShowDrawingAreaMenu(event->globalPos());
  } else {
    QMainWindow::contextMenuEvent(event);
    return;
  }
  event->accept();
}

// Opens the menu unless it is open already (the window system may send the
// Menu key both as a menu request and as a key).
void TTaxWindow::ShowDrawingAreaMenu(const QPoint& global_pos) {
  if (drawing_area_menu_->isVisible()) return;
  UpdateOutputActions();
  drawing_area_menu_->popup(global_pos);
}

void TTaxWindow::UpdateOutputActions() {
  for (QAction* action : drawing_area_menu_->actions()) action->setEnabled(NoResult == 0);
}

QAction* TTaxWindow::ActionFor(int command) const {
  const auto actions = findChildren<QAction*>();
  for (QAction* action : actions) {
    if (action->property(kCommandProperty).toInt() == command) return action;
  }
  return nullptr;
}

}  // namespace kavrel
