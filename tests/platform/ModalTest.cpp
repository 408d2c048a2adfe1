// The production modal handler: real nested loops, answered by a timer that
// acts while exec runs, and ExecDialog's ownership of the dialog.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Modal.h"

namespace kavrel {
namespace {

// Calls `act` on the modal widget once one is running.
void WhenModal(std::function<void(QWidget&)> act) {
  // The timer belongs to the application because this function returns before the modal loop
  // starts. That nested loop then delivers the timeouts, and ticks that find no modal widget do
  // nothing.
  auto* timer = new QTimer(qApp);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      // Stopped before acting, so a loop run inside `act` gets no second tick. The timer is in the
      // middle of emitting its own signal and holds the connection with this lambda, hence
      // deleteLater() and not delete.
      timer->stop();
      timer->deleteLater();
      act(*modal);
    }
  });
  timer->start();
}

// The match is on the full button text, mnemonic included, so "はい" alone would not find "はい(&Y)".
// A missing button is a non-fatal failure.
void ClickButton(QWidget& box, const QString& text) {
  for (QAbstractButton* button : box.findChildren<QAbstractButton*>())
    if (button->text() == text) return button->click();
  ADD_FAILURE() << "no button " << text.toStdString();
}

// sendEvent() calls the box's handler before returning, so the event may live on the stack and the
// box needs no keyboard focus.
void PressEscape(QWidget& box) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&box, &press);
}

TEST(ProductionModal, DialogResultsMapToOkAndCancel) {
  // Null selects the production handler, whatever was installed before.
  SetModalHandler(nullptr);
  struct Case {
    std::function<void(QDialog&)> End;
    int Expected;
  };
  // accept() ends exec() with 1 and reject() with 0. The 0 and the unknown 99 must both come out
  // as IDCANCEL, while IDOK and IDCANCEL pass through unchanged.
  const Case cases[] = {
      {[](QDialog& d) { d.accept(); }, IDOK},     {[](QDialog& d) { d.reject(); }, IDCANCEL},
      {[](QDialog& d) { d.done(IDOK); }, IDOK},   {[](QDialog& d) { d.done(IDCANCEL); }, IDCANCEL},
      {[](QDialog& d) { d.done(99); }, IDCANCEL},
  };
  for (const Case& c : cases) {
    auto* dialog = new QDialog;
    // A QPointer turns null when its object is destroyed, so the check below never touches the
    // deleted dialog.
    QPointer<QDialog> alive(dialog);
    // Capturing `c` by reference holds because ExecDialog blocks until the action has run, within
    // this same iteration.
    WhenModal([&c](QWidget& modal) { c.End(static_cast<QDialog&>(modal)); });
    EXPECT_EQ(ExecDialog(dialog), c.Expected);
    EXPECT_TRUE(alive.isNull()) << "ExecDialog deletes the dialog";
  }
}

TEST(ProductionModal, ADialogThatDeletesItselfIsNotDeletedTwice) {
  SetModalHandler(nullptr);
  auto* dialog = new QDialog;
  // With this attribute QDialog::exec() deletes the dialog itself before it returns, so ExecDialog
  // must notice that the object is already gone.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  WhenModal([](QWidget& modal) { static_cast<QDialog&>(modal).accept(); });
  EXPECT_EQ(ExecDialog(dialog), IDOK);
  // A null dialog starts no loop, so no timer is armed for it.
  EXPECT_EQ(ExecDialog(nullptr), -1);
}

TEST(ProductionModal, MessageBoxAnswersAreTheClickedButtons) {
  SetModalHandler(nullptr);
  QWidget owner;
  WhenModal([](QWidget& box) { ClickButton(box, QString::fromUtf8("いいえ(&N)")); });
  EXPECT_EQ(MessageBox(&owner, QString("q"), QString("c"), MB_YESNO | MB_ICONQUESTION), IDNO);
  WhenModal([](QWidget& box) { ClickButton(box, QString::fromUtf8("はい(&Y)")); });
  EXPECT_EQ(MessageBox(&owner, QString("q"), QString("c"), MB_YESNO | MB_ICONQUESTION), IDYES);
  WhenModal([](QWidget& box) { ClickButton(box, QStringLiteral("OK")); });
  // With no button flag given, only an icon, the box still has its OK button.
  EXPECT_EQ(MessageBox(&owner, QString("t"), QString("c"), MB_ICONEXCLAMATION), IDOK);
  // Esc answers No in a Yes/No box, OK in an OK box.
  WhenModal([](QWidget& box) { PressEscape(box); });
  EXPECT_EQ(MessageBox(&owner, QString("q"), QString("c"), MB_YESNO | MB_ICONQUESTION), IDNO);
  WhenModal([](QWidget& box) { PressEscape(box); });
  EXPECT_EQ(MessageBox(&owner, QString("t"), QString("c"), MB_OK), IDOK);
  // Ended without a click: no answer.
  WhenModal([](QWidget& box) { static_cast<QMessageBox&>(box).done(0); });
  EXPECT_EQ(MessageBox(&owner, QString("q"), QString("c"), MB_YESNO | MB_ICONQUESTION), 0);
}

// A handler installed by a test answers instead of a person; it records
// whether the seam said a modal run was going on.
class CountingHandler : public ModalHandler {
 public:
  int Dialogs = 0;
  bool RunningInDialog = false;
  bool RunningInBox = false;
  int RunDialog(QDialog&) override {
    RunningInDialog = ModalRunning();
    // Answers without calling exec(): no loop runs and the dialog is never shown.
    return ++Dialogs, IDOK;
  }
  int RunMessageBox(QMessageBox&) override {
    RunningInBox = ModalRunning();
    return IDYES;
  }
};

TEST(ModalSeam, TheInstalledHandlerAnswersUntilProductionIsRestored) {
  EXPECT_FALSE(ModalRunning());
  CountingHandler handler;
  SetModalHandler(&handler);
  EXPECT_EQ(&CurrentModalHandler(), &handler);
  auto* dialog = new QDialog;
  // ExecDialog must delete the dialog even when the handler never ran it.
  QPointer<QDialog> alive(dialog);
  EXPECT_EQ(ExecDialog(dialog), IDOK);
  EXPECT_EQ(handler.Dialogs, 1);
  EXPECT_TRUE(alive.isNull());
  EXPECT_EQ(MessageBox(nullptr, QString("q"), QString("c"), MB_YESNO), IDYES);
  EXPECT_TRUE(handler.RunningInDialog);
  EXPECT_TRUE(handler.RunningInBox);
  EXPECT_FALSE(ModalRunning()) << "not once the runs ended";
  // The handler lives in this stack frame, so it has to be uninstalled before the test returns.
  SetModalHandler(nullptr);
  EXPECT_NE(&CurrentModalHandler(), &handler);
}

}  // namespace
}  // namespace kavrel
