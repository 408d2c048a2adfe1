// A modal handler for the input tests: runs a dialog by a script instead of
// a person and records every message box it is asked to show.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDialog>
#include <QMessageBox>

#include "platform/paint/QtText.h"
#include "platform/widgets/Modal.h"

namespace kavrel::test {

struct ShownBox {
  std::string Text;     // CP932
  std::string Caption;  // CP932
  QMessageBox::Icon Icon;
  QWidget* Owner;
  int Buttons;
};

class ModalScript : public ModalHandler {
 public:
  ModalScript() { SetModalHandler(this); }
  ~ModalScript() override { SetModalHandler(nullptr); }
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  // Acts in the shown dialog; it must end the dialog (OK or Cancel).
  std::function<void(QDialog&)> OnDialog;
  std::vector<ShownBox> Boxes;
  int Dialogs = 0;

  int RunDialog(QDialog& dialog) override {
    ++Dialogs;
    dialog.setResult(0);
    dialog.show();
    if (OnDialog) OnDialog(dialog);
    if (dialog.isVisible()) {
      ADD_FAILURE() << "the script left the dialog open";
      dialog.done(IDCANCEL);
    }
    return dialog.result() == IDOK ? IDOK : IDCANCEL;
  }

  int RunMessageBox(QMessageBox& box) override {
    Boxes.push_back({ToCp932(box.text()).value_or("?"), ToCp932(box.windowTitle()).value_or("?"),
                     box.icon(), box.parentWidget(), static_cast<int>(box.buttons().size())});
    return IDOK;
  }
};

}  // namespace kavrel::test
