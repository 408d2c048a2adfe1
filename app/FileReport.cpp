/*
 * Joins paths and CP932 texts into message boxes, and takes a generated output from the save
 * dialog to the disk. The steps of a save run in a fixed order: choose, ask, make, write.
 */
#include "app/FileReport.h"

#include <sys/stat.h>

#include <QByteArray>

#include "case/ui/FileDialog.h"
#include "platform/files/SafeWrite.h"
#include "platform/widgets/DialogTemplate.h"

#include "platform/paint/QtPath.h"
#include "platform/paint/QtText.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Modal.h"

namespace kavrel {

void ReportFile(QWidget* owner, const std::string& path, std::string_view rest,
                std::string_view caption) {
  MessageBox(owner, PathForDisplay(path) + FromCp932(rest), FromCp932(caption), MB_ICONEXCLAMATION);
}

bool OutputWouldReplace(const std::string& path) {
  struct stat status {};
  // lstat looks at a link itself, not its target, so a dangling link counts as an entry.
  return ::lstat(path.c_str(), &status) == 0;
}

bool MayReplaceOutput(QWidget* owner, const std::string& path, std::string_view caption) {
  if (!OutputWouldReplace(path)) return true;
  // Compared with IDYES, so any other result keeps what is there.
  return MessageBox(owner, PathForDisplay(path) + FromCp932(kAlreadyExists), FromCp932(caption),
                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void SaveOutput(QWidget* owner, const DialogTemplate& dialog_template, const char* pattern,
                const std::function<QByteArray()>& make) {
  const std::string path = ChooseFile(owner, SD_FILESAVE, dialog_template, pattern);
  if (path.empty() || !MayReplaceOutput(owner, path, dialog_template.Caption)) return;
  // Made only after the path and the consent are settled, so a cancel costs no rendering.
  const QByteArray bytes = make();
  if (bytes.isEmpty() ||
      !SafeWrite(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))
           .Ok) {
    ReportFile(owner, path, kCannotCreate, dialog_template.Caption);
  }
}

}  // namespace kavrel
