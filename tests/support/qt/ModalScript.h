// A modal handler for tests: runs each dialog by the next scripted step
// instead of a person, answers every message box with a preset code, and
// records what every dialog and message box showed. Installed while it
// lives; a dialog without a step, a step that leaves its dialog open and a
// step left over at the end fail the test.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include "platform/widgets/Modal.h"

class QDialog;
class QWidget;

namespace kavrel::test {

struct ShownBox {
  QString Text;
  QString Caption;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QWidget* Owner = nullptr;
  int Buttons = 0;        // how many
  QString DefaultButton;  // its text; empty when there is none
  // Text and caption as CP932 ("?" when they have no CP932 form).
  std::string Cp932Text() const;
  std::string Cp932Caption() const;
};

// What a file dialog showed when it opened.
struct ShownFileDialog {
  QString Title;
  QString NameText;  // the name field
  QStringList NameFilters;
  bool Save = false;
};

class ModalScript : public ModalHandler {
 public:
  ModalScript();
  ~ModalScript() override;
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  // Steps, one for each dialog to come, in order. A step acts in the shown
  // dialog and must end it (OK or Cancel).
  ModalScript& Step(std::function<void(QDialog&)> step);
  // A file dialog: types `name` into its name field, OK.
  ModalScript& TypeName(const std::string& name);
  // Any dialog: Cancel.
  ModalScript& Cancel();
  // The input dialog: types the three texts (UTF-8) into its fields, OK.
  ModalScript& Enter(const char* spouse, const char* children, const char* property);

  int RunDialog(QDialog& dialog) override;
  int RunMessageBox(QMessageBox& box) override;

  int BoxAnswer = IDOK;          // what every message box answers
  std::vector<QString> Dialogs;  // the caption of every dialog run, in order
  std::vector<ShownFileDialog> FileDialogs;
  int InputDialogs = 0;
  std::vector<ShownBox> Boxes;

 private:
  std::deque<std::function<void(QDialog&)>> steps_;
};

}  // namespace kavrel::test
