#include "platform/widgets/Modal.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QVariant>

#include "platform/widgets/MessageBox.h"

namespace kavrel {
namespace {

// The real thing: a nested event loop that waits for the person.
class ProductionModalHandler : public ModalHandler {
 public:
  // QDialog::Accepted (accept(), done(1)) gives IDOK; a dialog that ends with
  // done(IDCANCEL) gives IDCANCEL; Rejected (reject(), Esc, the close button)
  // and any other value give IDCANCEL too.
  int RunDialog(QDialog& dialog) override {
    const int result = dialog.exec();
    return result == QDialog::Accepted ? IDOK : IDCANCEL;
  }

  // The answer code of the button clicked, 0 when the box closed without one.
  int RunMessageBox(QMessageBox& box) override {
    box.exec();
    return MessageBoxAnswer(box.clickedButton());
  }
};

ModalHandler* installed = nullptr;
int running = 0;

}  // namespace

ModalHandler& CurrentModalHandler() {
  static ProductionModalHandler production;
  return installed ? *installed : production;
}

void SetModalHandler(ModalHandler* handler) { installed = handler; }

int ExecDialog(QDialog* dialog) {
  if (!dialog) return -1;
  // A dialog that deletes itself on close must not be deleted twice.
  const QPointer<QDialog> guard(dialog);
  int result = 0;
  {
    const ModalRun run;
    result = CurrentModalHandler().RunDialog(*dialog);
  }
  delete guard.data();
  return result;
}

bool ModalRunning() { return running > 0; }

ModalRun::ModalRun() { ++running; }

ModalRun::~ModalRun() { --running; }

}  // namespace kavrel
