/*
 * Steps wait as closures in a queue that the chained calls fill, and RunDialog takes one off the
 * front for each dialog. It runs no event loop: the step fills in and closes the dialog before it
 * returns, and the result becomes IDOK or IDCANCEL. A message box is recorded and answered IDOK
 * without using up a step.
 */
#include "tests/filecommands/FileScript.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include "case/ui/FileDialog.h"
#include "case/ui/InputDialog.h"
#include "platform/widgets/Edit.h"

namespace kavrel::test {

FileScript::~FileScript() {
  SetModalHandler(nullptr);
  EXPECT_TRUE(steps_.empty()) << steps_.size() << " scripted dialogs never opened";
}

FileScript& FileScript::TypeName(const std::string& name) {
  return Step([name](QDialog& dialog) {
    auto* file_dialog = dynamic_cast<TFileDialog*>(&dialog);
    // A failed ASSERT leaves only this lambda, with the dialog still open; RunDialog then rejects
    // it.
    ASSERT_NE(file_dialog, nullptr) << "expected a file dialog";
    ASSERT_NE(file_dialog->NameField(), nullptr);
    file_dialog->NameField()->setText(QString::fromStdString(name));
    file_dialog->accept();
  });
}

FileScript& FileScript::Cancel() {
  return Step([](QDialog& dialog) { dialog.reject(); });
}

FileScript& FileScript::Enter(const char* spouse, const char* children, const char* property) {
  // Copies the pointers, not the text, so the strings must live until the step runs, as literals
  // do.
  return Step([=](QDialog& dialog) {
    auto* input = dynamic_cast<TInputDialog*>(&dialog);
    ASSERT_NE(input, nullptr) << "expected the input dialog";
    input->Field(0)->SetCp932Text(spouse);
    input->Field(1)->SetCp932Text(children);
    input->Field(2)->SetCp932Text(property);
    input->accept();
  });
}

FileScript& FileScript::Step(std::function<void(QDialog&)> step) {
  steps_.push_back(std::move(step));
  return *this;
}

int FileScript::RunDialog(QDialog& dialog) {
  // Recorded before the step runs, so NameText is the name first offered, not the typed one.
  if (auto* file_dialog = dynamic_cast<TFileDialog*>(&dialog)) {
    FileDialogs.push_back({file_dialog->windowTitle(),
                           file_dialog->NameField() ? file_dialog->NameField()->text() : QString(),
                           file_dialog->nameFilters(),
                           file_dialog->acceptMode() == QFileDialog::AcceptSave});
  } else if (dynamic_cast<TInputDialog*>(&dialog)) {
    ++InputDialogs;
  }
  if (steps_.empty()) {
    ADD_FAILURE() << "a dialog opened that the script did not expect";
    return IDCANCEL;
  }
  // Taken off the queue before it runs, so a dialog opened from within the step would get the
  // following one.
  auto step = std::move(steps_.front());
  steps_.pop_front();
  dialog.setResult(0);
  dialog.show();
  step(dialog);
  if (dialog.isVisible()) {
    ADD_FAILURE() << "the scripted step left the dialog open";
    dialog.reject();
  }
  return dialog.result() == QDialog::Accepted ? IDOK : IDCANCEL;
}

int FileScript::RunMessageBox(QMessageBox& box) {
  Boxes.push_back({box.text(), box.windowTitle(), box.icon(), box.parentWidget()});
  return IDOK;
}

}  // namespace kavrel::test
