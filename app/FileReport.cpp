#include "app/FileReport.h"

#include <sys/stat.h>

#include "case/ui/FileDialog.h"
#include "platform/paint/QtText.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Modal.h"

namespace kavrel {

std::string ChooseFile(QWidget* owner, int template_id, const DialogTemplate& dialog_template,
                       const char* pattern) {
  std::string path_buffer = pattern;
  if (ExecDialog(new TFileDialog(owner, template_id, dialog_template, path_buffer)) != IDOK)
    return std::string();
  return path_buffer;
}

void ReportFile(QWidget* owner, const std::string& path, std::string_view rest,
                std::string_view caption) {
  MessageBox(owner, PathForDisplay(path) + FromCp932(rest), FromCp932(caption), MB_ICONEXCLAMATION);
}

bool OutputWouldReplace(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

bool MayReplaceOutput(QWidget* owner, const std::string& path, std::string_view caption) {
  if (!OutputWouldReplace(path)) return true;
  return MessageBox(owner, PathForDisplay(path) + FromCp932(kAlreadyExists), FromCp932(caption),
                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

}  // namespace kavrel
