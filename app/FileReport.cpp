#include "app/FileReport.h"

#include <sys/stat.h>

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
  return ::lstat(path.c_str(), &status) == 0;
}

bool MayReplaceOutput(QWidget* owner, const std::string& path, std::string_view caption) {
  if (!OutputWouldReplace(path)) return true;
  return MessageBox(owner, PathForDisplay(path) + FromCp932(kAlreadyExists), FromCp932(caption),
                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

}  // namespace kavrel
