// The two file dialogs: their texts, the pattern they start on, and the path
// they give back.
#include <string>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/resources/Resources.h"
#include "case/ui/FileDialog.h"
#include "platform/widgets/Modal.h"
#include "tests/support/TempFolder.h"
#include "tests/support/qt/ModalScript.h"
#include "tests/support/qt/QtStrings.h"

namespace kavrel {
namespace {

using test::ModalScript;
using test::TempFolder;
using test::U;

std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Runs a file dialog through the seam; the buffer afterwards.
struct DialogRun {
  int Result;
  std::string Buffer;
};

DialogRun RunFileDialog(int template_id, const std::string& initial = "*.tax") {
  std::string buffer = initial;
  const int result = ExecDialog(new TFileDialog(
      nullptr, template_id, template_id == SD_FILESAVE ? FileSaveTemplate() : FileOpenTemplate(),
      buffer));
  return {result, buffer};
}

TEST(FileDialog, ShowsTheTemplateTextsAndStartsOnThePattern) {
  struct Row {
    int Id;
    const char* Title;
    bool Save;
  };
  for (const Row& row :
       {Row{SD_FILEOPEN, "ﾌｧｲﾙ:ｵｰﾌﾟﾝ", false}, Row{SD_FILESAVE, "ﾌｧｲﾙ:新規保管", true}}) {
    ModalScript script;
    QStringList labels;
    QStringList buttons;
    bool native = true;
    script.Step([&](QDialog& dialog) {
      auto& file_dialog = dynamic_cast<TFileDialog&>(dialog);
      native = !file_dialog.testOption(QFileDialog::DontUseNativeDialog);
      for (const QLabel* label : file_dialog.findChildren<QLabel*>()) labels << label->text();
      for (const QPushButton* button : file_dialog.findChildren<QPushButton*>()) {
        buttons << button->text();
      }
      dialog.reject();
    });
    const DialogRun run = RunFileDialog(row.Id);

    EXPECT_EQ(run.Result, IDCANCEL);
    EXPECT_EQ(run.Buffer, "*.tax") << "a cancelled dialog leaves the buffer alone";
    ASSERT_EQ(script.FileDialogs.size(), 1u);
    EXPECT_EQ(script.FileDialogs[0].Title, U(row.Title));
    EXPECT_EQ(script.FileDialogs[0].Save, row.Save);
    EXPECT_EQ(script.FileDialogs[0].NameText, U("*.tax"));
    EXPECT_EQ(script.FileDialogs[0].NameFilters, QStringList{U("*.tax")});
    EXPECT_FALSE(native);
    EXPECT_TRUE(labels.contains(U("ﾌｧｲﾙ名(&N):"))) << labels.join(U("|")).toStdString();
    EXPECT_TRUE(buttons.contains(U("&OK"))) << buttons.join(U("|")).toStdString();
    EXPECT_TRUE(buttons.contains(U("&Cancel"))) << buttons.join(U("|")).toStdString();
  }
}

TEST(FileDialog, OpenAcceptsANameOfAFileThatDoesNotExist) {
  const TempFolder folder;
  const QString path = U(folder.File("Missing Case.TAX"));
  ModalScript script;
  script.TypeName(path.toStdString());
  const DialogRun run = RunFileDialog(SD_FILEOPEN);
  EXPECT_EQ(run.Result, IDOK);
  EXPECT_EQ(run.Buffer, Native(path)) << "the path comes back whole, in its own case";
}

TEST(FileDialog, ATypedRelativeNameComesBackAbsolute) {
  const TempFolder folder;
  ModalScript script;
  script.Step([&](QDialog& dialog) {
    auto& file_dialog = dynamic_cast<TFileDialog&>(dialog);
    file_dialog.setDirectory(U(folder.Path().string()));
    file_dialog.NameField()->setText(U("Case1"));
    file_dialog.accept();
  });
  const DialogRun run = RunFileDialog(SD_FILESAVE);
  EXPECT_EQ(run.Result, IDOK);
  EXPECT_EQ(run.Buffer, Native(QDir(U(folder.Path().string())).absoluteFilePath(U("Case1"))))
      << "no extension is added";
}

TEST(FileDialog, SaveOntoAnExistingFileAsksNothing) {
  const TempFolder folder;
  const QString path = U(folder.File("case.tax"));
  QFile existing(path);
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();
  ModalScript script;
  script.TypeName(path.toStdString());
  const DialogRun run = RunFileDialog(SD_FILESAVE);
  EXPECT_EQ(run.Result, IDOK);
  EXPECT_EQ(run.Buffer, Native(path));
  EXPECT_TRUE(script.Boxes.empty());
}

TEST(FileDialog, ATypedPatternFiltersTheListAndKeepsTheDialogOpen) {
  const TempFolder folder;
  ASSERT_TRUE(QDir(U(folder.Path().string())).mkdir(U("sub")));
  ModalScript script;
  bool stayed_open = false;
  QStringList filters;
  QString directory;
  script.Step([&](QDialog& dialog) {
    auto& file_dialog = dynamic_cast<TFileDialog&>(dialog);
    file_dialog.NameField()->setText(U(folder.File("sub/*.dat")));
    file_dialog.accept();
    stayed_open = dialog.isVisible();
    filters = file_dialog.nameFilters();
    directory = file_dialog.directory().absolutePath();
    dialog.reject();
  });
  const DialogRun run = RunFileDialog(SD_FILEOPEN);
  EXPECT_EQ(run.Result, IDCANCEL);
  EXPECT_TRUE(stayed_open);
  EXPECT_EQ(filters, QStringList{U("*.dat")});
  EXPECT_EQ(directory, QDir(U(folder.File("sub"))).absolutePath());
}

}  // namespace
}  // namespace kavrel
