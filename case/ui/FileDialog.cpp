#include "case/ui/FileDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QSettings>
#include <QTreeView>

#include "case/ui/FileListing.h"
#include "case/ui/FileTypeIcons.h"
#include "platform/paint/QtPath.h"
#include "platform/paint/QtText.h"
#include "platform/widgets/Dialog.h"
#include "platform/widgets/Modal.h"

namespace kavrel {

namespace {

// The text of the template's control `id`; for the labels (-1) the `nth`
// one in template order.
QString ControlText(const DialogTemplate& dialog_template, int id, int nth = 0) {
  for (const DialogControl& control : dialog_template.Controls) {
    if (control.Id == id && control.Text != nullptr && nth-- == 0) return FromCp932(control.Text);
  }
  return QString();
}

// Qt's file dialog keeps its history, last folder and layout in a settings
// file of Qt's own under the user's config folder: it restores them when it
// is made and writes them when it goes. The program keeps nothing between
// runs, so those settings are sent to a folder that cannot exist (below a
// device, not a folder, even for root): nothing is read, every write fails
// unseen, and the user's own file of that name is never touched. The
// program has no settings of its own that this could hide. Runs before the
// base is made, which reads them; gives back `parent` for it.
QWidget* WithoutSettings(QWidget* parent) {
  static const bool kept = [] {
    const QString nowhere = QStringLiteral("/dev/null/kavrel-keeps-no-settings");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
    return true;
  }();
  static_cast<void>(kept);
  return parent;
}

bool IsPattern(const QString& name) {
  return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

}  // namespace

TFileDialog::TFileDialog(QWidget* parent, int template_id, const DialogTemplate& dialog_template,
                         std::string& path_buffer)
    : QFileDialog(WithoutSettings(parent)), path_buffer_(path_buffer), template_(dialog_template) {
  setOption(DontUseNativeDialog);
  // It only chooses: no deleting or renaming (Delete key, context menu) and
  // no new folders.
  setOption(ReadOnly);
  if (QWidget* new_folder = findChild<QWidget*>(QStringLiteral("newFolderButton")))
    new_folder->hide();
  // Before anything is listed: Qt's own provider reads files to guess types.
  setIconProvider(FileTypeIconProvider::Shared());
  if (FileTypeIconProvider::Shared()->InJapanese()) setProxyModel(new FileListingModel(this));
  FitDetailColumns();
  setWindowTitle(FromCp932(dialog_template.Caption));
  setFileMode(AnyFile);
  if (template_id == SD_FILESAVE) {
    setAcceptMode(AcceptSave);
    setOption(DontConfirmOverwrite);
  } else {
    setAcceptMode(AcceptOpen);
  }
  setLabelText(FileName, ControlText(dialog_template, -1, 0));
  setLabelText(LookIn, ControlText(dialog_template, -1, 1));
  setLabelText(Accept, ControlText(dialog_template, IDOK));
  setLabelText(Reject, ControlText(dialog_template, IDCANCEL));

  // The pattern is the only filter: the file type row would offer nothing.
  const QString pattern = PathForDisplay(path_buffer);
  setNameFilter(pattern);
  for (const char* name : {"fileTypeLabel", "fileTypeCombo"}) {
    if (QWidget* widget = findChild<QWidget*>(QLatin1String(name))) widget->hide();
  }
  if (QLineEdit* field = NameField()) field->setText(pattern);
}

void TFileDialog::FitDetailColumns() {
  auto* tree = findChild<QTreeView*>(QStringLiteral("treeView"));
  if (tree == nullptr) return;
  // Qt sizes them for English samples ("128.88 GB", "10/29/81 02:02PM"),
  // which cut a Japanese type, a long date or a size in another language.
  // The name takes the room that is left, so that nothing needs scrolling
  // sideways in the dialog's width.
  QHeaderView& header = *tree->header();
  header.setStretchLastSection(false);
  header.setSectionResizeMode(0, QHeaderView::Stretch);
  for (int column = 1; column < header.count(); ++column)
    header.setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

QLineEdit* TFileDialog::NameField() const {
  return findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

void TFileDialog::accept() {
  QLineEdit* field = NameField();
  const QString typed = field ? field->text().trimmed() : QString();
  if (!IsPattern(typed)) {
    QFileDialog::accept();
    return;
  }
  // A pattern, possibly with a folder in front: list what matches there.
  const QFileInfo pattern(QDir(directory()).absoluteFilePath(typed));
  setDirectory(pattern.absolutePath());
  setNameFilter(pattern.fileName());
  field->setText(pattern.fileName());
  field->selectAll();
}

void TFileDialog::done(int result) {
  if (result == Accepted) {
    const QStringList files = selectedFiles();
    if (files.isEmpty()) {
      result = Rejected;
    } else {
      path_buffer_ = PathBytes(QFileInfo(files.first()).absoluteFilePath());
    }
  }
  QFileDialog::done(result);
}

void TFileDialog::setVisible(bool visible) {
  if (visible) PlaceAtTemplate(this, parentWidget(), template_);
  QFileDialog::setVisible(visible);
}

void TFileDialog::showEvent(QShowEvent* event) {
  QFileDialog::showEvent(event);
  // Typing replaces the pattern.
  if (QLineEdit* field = NameField()) {
    field->setFocus();
    field->selectAll();
  }
}

std::string ChooseFile(QWidget* owner, int template_id, const DialogTemplate& dialog_template,
                       const char* pattern) {
  std::string path_buffer = pattern;
  if (ExecDialog(new TFileDialog(owner, template_id, dialog_template, path_buffer)) != IDOK)
    return std::string();
  return path_buffer;
}

}  // namespace kavrel
