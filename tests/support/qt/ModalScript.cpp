/*
 * Stands in for the person at a modal dialog. The script methods only queue closures in steps_;
 * when the program opens a dialog, RunDialog records it, takes the front step and runs it at once
 * on the shown dialog, with no event loop of its own. Message boxes use no step and are never
 * shown. Steps must therefore be queued before the code that opens their dialogs runs.
 */
#include "tests/support/qt/ModalScript.h"

#include <array>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "case/ui/FileDialog.h"
#include "case/ui/InputDialog.h"
#include "platform/paint/QtText.h"
#include "tests/support/qt/Typing.h"

namespace kavrel::test {

std::string ShownBox::Cp932Text() const { return ToCp932(Text).value_or("?"); }
std::string ShownBox::Cp932Caption() const { return ToCp932(Caption).value_or("?"); }

ModalScript::ModalScript() { SetModalHandler(this); }

ModalScript::~ModalScript() {
  // Leaves no handler installed rather than restoring an earlier one, so two scripts must not
  // overlap in time.
  SetModalHandler(nullptr);
  EXPECT_TRUE(steps_.empty()) << steps_.size() << " scripted dialogs never opened";
}

ModalScript& ModalScript::Step(std::function<void(QDialog&)> step) {
  steps_.push_back(std::move(step));
  return *this;
}

ModalScript& ModalScript::TypeName(const std::string& name) {
  // `name` is captured by value because the step runs later. A failed ASSERT only leaves the
  // lambda, with the dialog still open; RunDialog then reports that as well and rejects it.
  return Step([name](QDialog& dialog) {
    auto* file_dialog = dynamic_cast<TFileDialog*>(&dialog);
    ASSERT_NE(file_dialog, nullptr) << "expected a file dialog";
    ASSERT_NE(file_dialog->NameField(), nullptr);
    file_dialog->NameField()->setText(QString::fromStdString(name));
    file_dialog->accept();
  });
}

ModalScript& ModalScript::Cancel() {
  return Step([](QDialog& dialog) { dialog.reject(); });
}

ModalScript& ModalScript::Enter(const char* spouse, const char* children, const char* property) {
  // Copies the texts into strings, since the caller's pointers may be gone when the step runs.
  return Step([texts = std::array<std::string, 3>{spouse, children, property}](QDialog& dialog) {
    auto* input = dynamic_cast<TInputDialog*>(&dialog);
    ASSERT_NE(input, nullptr) << "expected the input dialog";
    RetypeCase(*input, texts[0].c_str(), texts[1].c_str(), texts[2].c_str());
    input->accept();
  });
}

int ModalScript::RunDialog(QDialog& dialog) {
  // Recording comes before the step, so the lists hold what the dialog showed on opening, not what
  // the step typed.
  Dialogs.push_back(dialog.windowTitle());
  if (auto* file_dialog = dynamic_cast<TFileDialog*>(&dialog)) {
    FileDialogs.push_back({file_dialog->windowTitle(),
                           file_dialog->NameField() ? file_dialog->NameField()->text() : QString(),
                           file_dialog->nameFilters(),
                           file_dialog->acceptMode() == QFileDialog::AcceptSave});
  } else if (dynamic_cast<TInputDialog*>(&dialog)) {
    ++InputDialogs;
  }
  if (steps_.empty()) {
    ADD_FAILURE() << "a dialog opened that the script did not expect: "
                  << dialog.windowTitle().toStdString();
    return IDCANCEL;
  }
  // The step leaves the queue before it runs, so a dialog opened from within it gets the following
  // step.
  auto step = std::move(steps_.front());
  steps_.pop_front();
  // Clears a result left from an earlier run of the same dialog object.
  dialog.setResult(0);
  dialog.show();
  step(dialog);
  // accept() and reject() hide the dialog, so one still visible was not ended, for example because
  // it refused the input.
  if (dialog.isVisible()) {
    ADD_FAILURE() << "the scripted step left the dialog open";
    dialog.reject();
  }
  return dialog.result() == QDialog::Accepted ? IDOK : IDCANCEL;
}

int ModalScript::RunMessageBox(QMessageBox& box) {
  Boxes.push_back({box.text(), box.windowTitle(), box.icon(), box.parentWidget(),
                   static_cast<int>(box.buttons().size()),
                   box.defaultButton() != nullptr ? box.defaultButton()->text() : QString()});
  return BoxAnswer;
}

}  // namespace kavrel::test
