// TTaxWindow: the File commands, the case file and the caption of a file.
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "app/Caption.h"
#include "app/FileReport.h"
#include "app/TaxWindow.h"
#include "app/resources/Resources.h"
#include "case/CaseFile.h"
#include "case/ui/FileDialog.h"
#include "case/ui/InputDialog.h"
#include "platform/paint/QtPath.h"
#include "platform/paint/QtText.h"
#include "platform/widgets/Modal.h"

namespace kavrel {

namespace {

constexpr const char* kPattern = "*.tax";
constexpr std::string_view kOpenCaption = "\xCC\xA7\xB2\xD9:\xB5\xB0\xCC\xDF\xDD";  // ﾌｧｲﾙ:ｵｰﾌﾟﾝ
constexpr std::string_view kSaveAsCaption =  // ﾌｧｲﾙ:新規保存
    "\xCC\xA7\xB2\xD9:\x90\x56\x8B\x4B\x95\xDB\x91\xB6";
constexpr std::string_view kSaveCaption =  // ファイル：新規保存
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x81\x46\x90\x56\x8B\x4B\x95\xDB\x91\xB6";

// The last part of a path: the file's name with its extension.
std::string_view FileNameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

const DialogTemplate& TemplateOf(int template_id) {
  return template_id == SD_FILESAVE ? FileSaveTemplate() : FileOpenTemplate();
}

// Runs a file dialog on the case file's pattern; the chosen path, or empty
// when cancelled.
std::string ChooseCaseFile(QWidget* owner, int template_id) {
  return ChooseFile(owner, template_id, TemplateOf(template_id), kPattern);
}

// Reads the case file into the window; only a successful read records the
// path and marks the case as saved.
CaseFileRead ReadCase(TTaxWindow& window, const std::string& path) {
  const CaseFileRead outcome = ReadCaseFile(path, window.TaxCase);
  if (outcome == CaseFileRead::Read) {
    window.FileName = path;
    window.IsDirty = 0;
    window.IsNewFile = 0;
  }
  return outcome;
}

// Save As, and Save of a case that has no file yet: the save dialog, the
// write and the caption; a failure is told under `failure_caption`.
void SaveThroughDialog(TTaxWindow& window, std::string_view failure_caption) {
  const std::string path = ChooseCaseFile(&window, SD_FILESAVE);
  if (path.empty()) return;
  if (window.WriteCaseFile(path) == 0) {
    ReportFile(&window, path, kCannotCreate, failure_caption);
    return;
  }
  window.ShowFileCaption(path);
}

}  // namespace

void TTaxWindow::CmFileNew() {
  FileName.clear();
  std::memset(&TaxCase, 0, sizeof TaxCase);
  SetUntitledCaption();
  IsDirty = 0;
  IsNewFile = 1;
  if (ExecDialog(new TInputDialog(this, InputDataTemplate(), TaxCase)) != IDOK) return;
  ShowInputEcho();
  IsDirty = 1;
  close_approved_ = false;
}

void TTaxWindow::CmFileOpen() {
  const std::string path = ChooseCaseFile(this, SD_FILEOPEN);
  if (path.empty()) return;
  OpenCaseFile(path);
}

void TTaxWindow::OpenCaseFile(const std::string& path) {
  switch (ReadCase(*this, path)) {
    case CaseFileRead::Read:
      ShowFileCaption(path);
      return;
    case CaseFileRead::CannotOpen:
      ReportFile(this, path, kNotFound, kOpenCaption);
      return;
    case CaseFileRead::Refused:
      ReportFile(this, path, kCannotRead, kOpenCaption);
      return;
  }
}

void TTaxWindow::CmFileSave() {
  if (IsNewFile == 0) {
    // The same file again, without a dialog; a failure is still told.
    if (WriteCaseFile(FileName) == 0) ReportFile(this, FileName, kCannotCreate, kSaveCaption);
    return;
  }
  SaveThroughDialog(*this, kSaveCaption);
}

void TTaxWindow::CmFileSaveAs() { SaveThroughDialog(*this, kSaveAsCaption); }

int TTaxWindow::ReadCaseFile(const std::string& path) {
  return ReadCase(*this, path) == CaseFileRead::Read ? 1 : 0;
}

int TTaxWindow::WriteCaseFile(const std::string& path) {
  if (!kavrel::WriteCaseFile(path, TaxCase)) return 0;
  FileName = path;
  IsDirty = 0;
  IsNewFile = 0;
  return 1;
}

void TTaxWindow::ShowFileCaption(const std::string& path) {
  // The whole name with its extension, never cut.
  const QString name = PathForDisplay(FileNameOf(path));
  if (const std::optional<std::string> cp932 = ToCp932(name)) {
    SetCaption(MainCaption(*cp932));
  } else {
    // A name with characters outside CP932 is shown as the file system has it.
    setWindowTitle(FromCp932(MainCaption({})) + name);
  }
}

}  // namespace kavrel
