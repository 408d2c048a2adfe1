// Modal runs of dialogs and message boxes, through one seam so that tests can
// answer them without a person. Production shows the real thing.
#pragma once

class QDialog;
class QMessageBox;

namespace kavrel {

// Answer codes of dialogs and message boxes.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

class ModalHandler {
 public:
  virtual ~ModalHandler() = default;
  // Runs the dialog modally and returns the value it ended with: IDOK for
  // QDialog::Accepted (accept(), done(IDOK)), IDCANCEL for everything else
  // (reject(), Esc, the close button, done(IDCANCEL)); a dialog that could
  // not be run gives a negative value.
  virtual int RunDialog(QDialog& dialog) = 0;
  // Shows the prepared message box modally and returns the Windows answer
  // code of the button chosen (IDOK, IDYES, IDNO), or 0 when the box was
  // dismissed without an answer or could not be shown.
  virtual int RunMessageBox(QMessageBox& box) = 0;
};

// The handler in force: the one installed last, else the production one.
ModalHandler& CurrentModalHandler();
// Installs `handler` (nullptr restores production). Not owned.
void SetModalHandler(ModalHandler* handler);

// Runs `dialog` modally through the seam, deletes it (unless it deleted
// itself), and returns the value it ended with; -1 for no dialog.
int ExecDialog(QDialog* dialog);

// Whether a dialog or a message box is running through the seam now.
bool ModalRunning();

// Counts one modal run for ModalRunning while it lives; ExecDialog and
// MessageBox hold one around their run.
class ModalRun {
 public:
  ModalRun();
  ~ModalRun();
  ModalRun(const ModalRun&) = delete;
  ModalRun& operator=(const ModalRun&) = delete;
};

}  // namespace kavrel
