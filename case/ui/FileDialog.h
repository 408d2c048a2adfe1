// The file dialogs of the File commands, on Qt's own file dialog (never the
// desktop's), so that they behave the same everywhere.
#pragma once

#include <string>

#include <QFileDialog>

#include "platform/widgets/DialogTemplate.h"

class QLineEdit;

namespace kavrel {

constexpr int SD_FILEOPEN = 32512;
constexpr int SD_FILESAVE = 32513;

class TFileDialog : public QFileDialog {
  Q_OBJECT
 public:
  // `template_id` is SD_FILEOPEN or SD_FILESAVE; `dialog_template`, that
  // template of the program's (it must outlive the dialog), gives the
  // caption and the texts of the file-name label and the buttons.
  // `path_buffer` holds the pattern the dialog starts on ("*.tax": the name
  // field shows it and the list shows what matches it) and, once the dialog
  // ends with OK, the chosen file's absolute path in the file system's
  // encoding, exactly as chosen (no case folding, no extension added). The
  // buffer must outlive the dialog; it is left alone on any other end.
  //
  // The open dialog accepts the name of a file that does not exist; the save
  // dialog replaces an existing file without asking. A name holding "*" or
  // "?" is a pattern: OK then shows what matches it and keeps the dialog open.
  // Either dialog only chooses: it deletes, renames and makes nothing, and
  // keeps no settings (no history or last folder between runs). Its listing
  // speaks the session's language (FileListing.h).
  TFileDialog(QWidget* parent, int template_id, const DialogTemplate& dialog_template,
              std::string& path_buffer);

  void accept() override;
  void done(int result) override;
  // Shown at the template's position relative to the parent's client area.
  void setVisible(bool visible) override;

  // The name field, where the user types a name or a pattern.
  QLineEdit* NameField() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The details view's size, type and date columns as wide as what they
  // show and their headers; the name column takes the rest of the width.
  void FitDetailColumns();

  std::string& path_buffer_;
  const DialogTemplate& template_;
};

// Runs a TFileDialog (`template_id` SD_FILEOPEN or SD_FILESAVE, its texts
// from `dialog_template`) started on `pattern` ("*.tax") through the modal
// seam; the chosen path, or empty when it was cancelled.
std::string ChooseFile(QWidget* owner, int template_id, const DialogTemplate& dialog_template,
                       const char* pattern);

}  // namespace kavrel
