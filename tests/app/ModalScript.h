// A modal handler for tests: records every dialog and message box that the
// code under test runs, and answers them with preset codes.
#pragma once

#include <functional>
#include <vector>

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include "platform/widgets/Modal.h"

namespace kavrel::testing {

struct SeenBox {
  QString Text;
  QString Caption;
  QMessageBox::Icon Icon;
  QString DefaultButton;
};

class ModalScript : public ModalHandler {
 public:
  ModalScript() { SetModalHandler(this); }
  ~ModalScript() override { SetModalHandler(nullptr); }

  int RunDialog(QDialog& dialog) override {
    dialogs.push_back(dialog.windowTitle());
    if (on_dialog) on_dialog(dialog);
    return dialog_answer;
  }

  int RunMessageBox(QMessageBox& box) override {
    boxes.push_back({box.text(), box.windowTitle(), box.icon(),
                     box.defaultButton() != nullptr ? box.defaultButton()->text() : QString()});
    return box_answer;
  }

  int dialog_answer = IDCANCEL;
  int box_answer = IDOK;
  std::function<void(QDialog&)> on_dialog;  // inspects a dialog before it ends
  std::vector<QString> dialogs;             // captions, in order
  std::vector<SeenBox> boxes;
};

}  // namespace kavrel::testing
