// TTaxWindow: the File commands, the case file and the caption of a file.
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <QFile>
#include <QFileInfo>

#include "app/Caption.h"
#include "app/TaxWindow.h"
#include "app/resources/Resources.h"
#include "case/CaseFile.h"
#include "case/ui/FileDialog.h"
#include "case/ui/InputDialog.h"
#include "platform/paint/QtText.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Modal.h"

namespace kavrel {

namespace {

constexpr const char* kPattern = "*.tax";
// "%s が\n見つかりません."
constexpr std::string_view kNotFound =
    " \x82\xAA\n\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1.";
// "%s を\n読み込めません."
constexpr std::string_view kCannotRead =
    " \x82\xF0\n\x93\xC7\x82\xDD\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1.";
// "%s を\n作成できません."
constexpr std::string_view kCannotCreate =
    " \x82\xF0\n\x8D\xEC\x90\xAC\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1.";
constexpr std::string_view kOpenCaption = "\xCC\xA7\xB2\xD9:\xB5\xB0\xCC\xDF\xDD";  // ﾌｧｲﾙ:ｵｰﾌﾟﾝ
constexpr std::string_view kSaveAsCaption =  // ﾌｧｲﾙ:新規保存
    "\xCC\xA7\xB2\xD9:\x90\x56\x8B\x4B\x95\xDB\x91\xB6";
constexpr std::string_view kSaveCaption =  // ファイル：新規保存
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x81\x46\x90\x56\x8B\x4B\x95\xDB\x91\xB6";

QString DecodedPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

// A file message: the path as the file system names it, then the CP932 rest.
void ReportFile(QWidget* owner, const std::string& path, std::string_view rest,
                std::string_view caption) {
  MessageBox(owner, DecodedPath(path) + FromCp932(rest), FromCp932(caption), MB_ICONEXCLAMATION);
}

const DialogTemplate& TemplateOf(int template_id) {
  return template_id == SD_FILESAVE ? FileSaveTemplate() : FileOpenTemplate();
}

// Runs a file dialog on the pattern; the chosen path, or empty when cancelled.
std::string ChooseFile(QWidget* owner, int template_id) {
  std::string path_buffer = kPattern;
  if (ExecDialog(new TFileDialog(owner, template_id, TemplateOf(template_id), path_buffer)) != IDOK)
    return std::string();
  return path_buffer;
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
  const std::string path = ChooseFile(&window, SD_FILESAVE);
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
}

void TTaxWindow::CmFileOpen() {
  const std::string path = ChooseFile(this, SD_FILEOPEN);
  if (path.empty()) return;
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
  const QString name = QFileInfo(DecodedPath(path)).fileName();
  if (const std::optional<std::string> cp932 = ToCp932(name)) {
    SetCaption(MainCaption(*cp932));
  } else {
    // A name with characters outside CP932 is shown as the file system has it.
    setWindowTitle(FromCp932(MainCaption({})) + name);
  }
}

}  // namespace kavrel
