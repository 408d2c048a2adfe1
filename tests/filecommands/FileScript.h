// A modal handler for the File command tests: answers each dialog with the
// next scripted step, records what every dialog and message box showed.
#pragma once

#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include "platform/widgets/Modal.h"

// Readable failure messages for Qt's strings.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace kavrel {
class TFileDialog;
class TInputDialog;
}  // namespace kavrel

namespace kavrel::test {

// What a file dialog showed when it opened.
struct ShownFileDialog {
  QString Title;
  QString NameText;  // the name field
  QStringList NameFilters;
  bool Save = false;
};

struct ShownBox {
  QString Text;
  QString Caption;
  QMessageBox::Icon Icon;
  QWidget* Owner;
};

class FileScript : public ModalHandler {
 public:
  FileScript() { SetModalHandler(this); }
  ~FileScript() override;
  FileScript(const FileScript&) = delete;
  FileScript& operator=(const FileScript&) = delete;

  // Steps, one for each dialog to come, in order. A step must end its dialog.
  FileScript& TypeName(const std::string& name);  // types into the name field, OK
  FileScript& Cancel();                           // any dialog
  FileScript& Enter(const char* spouse, const char* children, const char* property);
  FileScript& Step(std::function<void(QDialog&)> step);

  int RunDialog(QDialog& dialog) override;
  int RunMessageBox(QMessageBox& box) override;

  std::vector<ShownFileDialog> FileDialogs;
  int InputDialogs = 0;
  std::vector<ShownBox> Boxes;

 private:
  std::deque<std::function<void(QDialog&)>> steps_;
};

}  // namespace kavrel::test
