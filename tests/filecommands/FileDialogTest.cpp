// The two file dialogs: their texts, the pattern they start on, the path
// they give back; that they only choose, follow Qt's translation, keep no
// settings, and list a folder without reading a file in it.
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

#include "app/QtTranslation.h"
#include "app/resources/Resources.h"
#include "case/ui/FileDialog.h"
#include "case/ui/FileListing.h"
#include "case/ui/FileTypeIcons.h"
#include "platform/widgets/Modal.h"
#include "tests/support/TempFolder.h"
#include "tests/support/qt/ModalScript.h"
#include "tests/support/qt/QtStrings.h"

namespace kavrel {
namespace {

using test::ModalScript;
using test::TempFolder;
using test::U;
using test::WriteBytes;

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

// Both open at the template's 20,24 (40,48 pixels in the system font) from
// the owner's client area, the drawing area below the menu bar, wherever the
// owner stands.
TEST(FileDialog, OpensAtTheTemplatesPlaceInTheOwnersClientArea) {
  QMainWindow owner;
  owner.setMenuBar(new QMenuBar(&owner));
  owner.menuBar()->addMenu(QStringLiteral("File"));
  owner.setCentralWidget(new QWidget(&owner));
  owner.centralWidget()->setFixedSize(610, 326);
  owner.move(130, 70);
  owner.show();
  for (const int id : {SD_FILEOPEN, SD_FILESAVE}) {
    ModalScript script;
    QPoint at;
    script.Step([&](QDialog& dialog) {
      at = dialog.pos();
      dialog.reject();
    });
    std::string buffer = "*.tax";
    ExecDialog(new TFileDialog(
        &owner, id, id == SD_FILESAVE ? FileSaveTemplate() : FileOpenTemplate(), buffer));
    EXPECT_EQ(at, owner.centralWidget()->mapToGlobal(QPoint(40, 48))) << id;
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

// The dialog only chooses: Qt's Delete shortcut, the rename and delete
// actions of its context menu and the new-folder button do nothing.
TEST(FileDialog, OnlyChoosesAndNeverDeletesRenamesOrMakesFolders) {
  const TempFolder folder;
  const std::string kept = folder.File("keep.tax");
  test::WriteBytes(kept, "1\n2\n100000\n");
  ModalScript script;
  bool asked_to_delete = false;
  script.Step([&](QDialog& dialog) {
    auto& file_dialog = dynamic_cast<TFileDialog&>(dialog);
    file_dialog.setDirectory(U(folder.Path().string()));
    file_dialog.selectFile(U(kept));
    auto* list = file_dialog.findChild<QListView*>(U("listView"));
    ASSERT_NE(list, nullptr);
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1) << "the file to delete is selected";
    EXPECT_FALSE(list->model()->flags(selected[0]) & Qt::ItemIsEditable) << "no renaming in place";

    // Qt asks before it deletes: a question would be answered No here and
    // recorded.
    QTimer::singleShot(0, [&] {
      if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &dialog) {
        asked_to_delete = true;
        modal->close();
      }
    });
    int delete_shortcuts = 0;
    for (QShortcut* shortcut : list->findChildren<QShortcut*>()) {
      if (shortcut->key() != QKeySequence(QKeySequence::Delete)) continue;
      ++delete_shortcuts;
      emit shortcut->activated();
    }
    EXPECT_EQ(delete_shortcuts, 1);
    QCoreApplication::processEvents();

    for (const char* name : {"qt_rename_action", "qt_delete_action"}) {
      const QAction* action = file_dialog.findChild<QAction*>(U(name));
      ASSERT_NE(action, nullptr) << name;
      EXPECT_FALSE(action->isEnabled()) << name;
    }
    const QWidget* new_folder = file_dialog.findChild<QWidget*>(U("newFolderButton"));
    ASSERT_NE(new_folder, nullptr);
    EXPECT_FALSE(new_folder->isVisible()) << "no new folders, neither button nor menu item";
    dialog.reject();
  });
  RunFileDialog(SD_FILEOPEN);
  EXPECT_FALSE(asked_to_delete);
  EXPECT_EQ(test::ReadBytes(kept), "1\n2\n100000\n");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"keep.tax"});
}

// In a Japanese session Qt's own texts of the dialog read Japanese, while
// the texts the templates give stay as they are.
TEST(FileDialog, QtsOwnTextsFollowTheTranslationAndTheTemplatesKeepTheirs) {
  EXPECT_EQ(InstallQtTranslation(QLocale::c()), nullptr) << "no translation for the C locale";
  const std::unique_ptr<QTranslator> japanese =
      InstallQtTranslation(QLocale(QLocale::Japanese, QLocale::Japan));
  ASSERT_NE(japanese, nullptr) << "Qt's Japanese translation (qt6-translations-l10n)";
  for (const int template_id : {SD_FILEOPEN, SD_FILESAVE}) {
    ModalScript script;
    QString name_header;
    QStringList buttons;
    QStringList labels;
    script.Step([&](QDialog& dialog) {
      if (const auto* tree = dialog.findChild<QTreeView*>(U("treeView")))
        name_header = tree->model()->headerData(0, Qt::Horizontal).toString();
      for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->isVisible()) buttons << button->text();
      }
      for (const QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
      dialog.reject();
    });
    RunFileDialog(template_id);
    EXPECT_EQ(name_header, U("名前")) << template_id;
    EXPECT_EQ(buttons, (QStringList{U("&OK"), U("&Cancel")})) << template_id;
    EXPECT_TRUE(labels.contains(U("ﾌｧｲﾙ名(&N):"))) << labels.join(U("|")).toStdString();
  }
}

// Nothing of the dialogs stays behind in the config folder (the run's own,
// empty at the start), and a settings file of the user's is left alone.
TEST(FileDialog, WritesNoSettingsAndLeavesTheUsersAlone) {
  const std::filesystem::path config = qEnvironmentVariable("XDG_CONFIG_HOME").toStdString();
  ASSERT_FALSE(config.empty());
  ASSERT_TRUE(std::filesystem::is_empty(config));
  const TempFolder folder;
  const auto run_both = [&] {
    ModalScript script;
    for (int i = 0; i < 2; ++i) {
      script.Step([&](QDialog& dialog) {
        dynamic_cast<TFileDialog&>(dialog).setDirectory(U(folder.Path().string()));
        dialog.reject();
      });
    }
    RunFileDialog(SD_FILEOPEN);
    RunFileDialog(SD_FILESAVE);
  };
  run_both();
  EXPECT_TRUE(std::filesystem::is_empty(config));

  const std::string users = (config / "QtProject.conf").string();
  const std::string settings = "[FileDialog]\nlastVisited=file:///nowhere\n";
  test::WriteBytes(users, settings);
  run_both();
  EXPECT_EQ(test::ReadBytes(users), settings);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(config),
                          std::filesystem::directory_iterator()),
            1);
}

// The names of the files in the folder watched by `inotify` that were opened
// or read since it was set up.
QStringList OpenedFiles(int inotify) {
  QStringList names;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t got = read(inotify, buffer, sizeof buffer);
    if (got <= 0) return names;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && !names.contains(QString::fromUtf8(event->name)))
        names << QString::fromUtf8(event->name);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

// Shows every entry of `folder` in the file dialog `dialog`; the folder's path.
QString ListEverything(QDialog& dialog, const TempFolder& folder) {
  auto& file_dialog = dynamic_cast<TFileDialog&>(dialog);
  const QString path = U(folder.Path().string());
  file_dialog.setNameFilter(U("*"));
  file_dialog.setDirectory(path);
  return path;
}

// The type column of the dialog's listing of `folder`, name by name; empty
// until the dialog has the type of every entry.
QStringList TypesListed(const QFileSystemModel& model, const QString& folder, int entries) {
  const QModelIndex root = model.index(folder);
  if (model.rowCount(root) != entries) return {};
  QStringList types;
  for (int row = 0; row < entries; ++row) {
    const QModelIndex name = model.index(row, 0, root);
    const QString type = model.index(row, 2, root).data().toString();
    if (type.isEmpty() || model.fileIcon(name).isNull()) return {};
    types << name.data().toString() + U(": ") + type;
  }
  types.sort();
  return types;
}

// Listing a folder reads nothing of its files: no type is sniffed from a
// file's content, which could block the program (a FIFO without a writer, a
// /proc file). Every open of a file in the folder reaches inotify.
TEST(FileDialog, ListingAFolderReadsNoFileInIt) {
  const TempFolder folder;
  for (const char* name : {"case1.tax", "scan.pdf", "notes"}) WriteBytes(folder.File(name), "1\n");
  ASSERT_EQ(mkfifo(folder.File("pipe.tax").c_str(), 0666), 0);
  ASSERT_TRUE(QDir(U(folder.Path().string())).mkdir(U("sub")));
  const int inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(inotify, 0);
  ASSERT_GE(inotify_add_watch(inotify, folder.Path().c_str(), IN_OPEN | IN_ACCESS), 0);

  QStringList types;
  ModalScript script;
  script.Step([&](QDialog& dialog) {
    const QString path = ListEverything(dialog, folder);
    const auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !(types = TypesListed(*model, path, 4)).isEmpty(); }, 20000))
        << "the listing never had every type";
    dialog.reject();
  });
  // Watchdog: a listing that waits for the FIFO's writer would hang here.
  alarm(60);
  RunFileDialog(SD_FILEOPEN);
  alarm(0);
  // The FIFO is not listed, as a file dialog lists no special files.
  EXPECT_EQ(types, (QStringList{U("case1.tax: tax File"), U("notes: File"), U("scan.pdf: pdf File"),
                                U("sub: Folder")}));
  EXPECT_EQ(OpenedFiles(inotify), QStringList{});
  close(inotify);
}

// The language the program's listing should speak here: Japanese in the
// CTest entries that start this program in a Japanese session (they set
// KAVREL_TEST_LISTING=ja beside the locale), English everywhere else.
bool JapaneseExpected() { return qEnvironmentVariable("KAVREL_TEST_LISTING") == U("ja"); }

TEST(FileDialog, AnEntrysTypeAndIconComeFromItsKindAlone) {
  const TempFolder folder;
  WriteBytes(folder.File("case1.tax"), "1\n");
  WriteBytes(folder.File("README"), "1\n");
  ASSERT_TRUE(QDir(U(folder.Path().string())).mkdir(U("sub")));
  ASSERT_EQ(mkfifo(folder.File("pipe.tax").c_str(), 0666), 0);
  ASSERT_EQ(symlink("sub", folder.File("to-sub").c_str()), 0);
  ASSERT_EQ(symlink("gone.tax", folder.File("dangling.tax").c_str()), 0);
  struct Row {
    std::string Path;
    const char* English;
    const char* Japanese;
    bool Folder;
  };
  const Row rows[] = {
      {folder.File("case1.tax"), "tax File", "TAX ファイル", false},
      {folder.File("README"), "File", "ファイル", false},
      {folder.File("sub"), "Folder", "フォルダー", true},
      {folder.File("to-sub"), "Folder", "フォルダー", true},
      {folder.File("pipe.tax"), "FIFO", "FIFO", false},
      {folder.File("dangling.tax"), "Link", "リンク", false},
      {"/dev/null", "Character Device", "キャラクターデバイス", false},
  };
  const FileTypeIconProvider& provider = *FileTypeIconProvider::Shared();
  ASSERT_EQ(provider.InJapanese(), JapaneseExpected());
  const QIcon folder_icon = provider.icon(QFileInfo(U(folder.Path().string())));
  const QIcon file_icon = provider.icon(QFileInfo(U(folder.File("README"))));
  ASSERT_FALSE(folder_icon.isNull());
  ASSERT_FALSE(file_icon.isNull());
  ASSERT_NE(folder_icon.cacheKey(), file_icon.cacheKey());
  alarm(30);  // watchdog: a look into the FIFO would wait for a writer
  for (const Row& row : rows) {
    const QFileInfo info(U(row.Path));
    EXPECT_EQ(provider.type(info), U(JapaneseExpected() ? row.Japanese : row.English)) << row.Path;
    EXPECT_EQ(provider.icon(info).cacheKey(), (row.Folder ? folder_icon : file_icon).cacheKey())
        << row.Path;
  }
  alarm(0);
}

TEST(FileDialog, AJapaneseSizeIsInBytesOrOneDecimalOfTheLargestUnitBelow1024) {
  struct Row {
    qint64 Bytes;
    const char* Shown;
  };
  const Row rows[] = {
      {0, "0 バイト"},
      {12, "12 バイト"},
      {1023, "1023 バイト"},
      {1024, "1.0 KB"},
      {1250, "1.2 KB"},
      {1075, "1.0 KB"},  // 1.0498
      {1076, "1.1 KB"},  // 1.0508
      {1048524, "1023.9 KB"},
      {1048575, "1.0 MB"},  // 1023.999 KB rounds up into the next unit
      {3565158, "3.4 MB"},
      {qint64{5} << 40, "5.0 TB"},
      {std::numeric_limits<qint64>::max(), "8.0 EB"},
  };
  for (const Row& row : rows) EXPECT_EQ(JapaneseSize(row.Bytes), U(row.Shown)) << row.Bytes;
}

// What the details view of the open dialog shows of `folder` once every one
// of its `entries` has its type: "name: type | size" an entry, sorted; and
// the columns after the name that are narrower than a text they show or
// their header, and "all" when the columns are wider than the view.
struct Listing {
  QStringList Rows;
  QStringList Cut;
};

Listing ListingShown(const QTreeView& tree, const QString& folder, int entries) {
  const QModelIndex root = tree.rootIndex();
  if (root.data(QFileSystemModel::FilePathRole).toString() != folder) return {};
  const QAbstractItemModel& shown = *tree.model();
  if (shown.rowCount(root) != entries) return {};
  Listing listing;
  for (int row = 0; row < entries; ++row) {
    const QString type = shown.index(row, 2, root).data().toString();
    if (type.isEmpty()) return {};
    listing.Rows << shown.index(row, 0, root).data().toString() + U(": ") + type + U(" | ") +
                        shown.index(row, 1, root).data().toString();
  }
  listing.Rows.sort();
  const QHeaderView& header = *tree.header();
  for (int column = 1; column < header.count(); ++column) {
    int needed = header.sectionSizeHint(column);
    for (int row = 0; row < entries; ++row)
      needed = std::max(needed, tree.sizeHintForIndex(shown.index(row, column, root)).width());
    if (header.sectionSize(column) < needed) {
      listing.Cut << shown.headerData(column, Qt::Horizontal).toString() + U(" ") +
                         QString::number(header.sectionSize(column)) + U("<") +
                         QString::number(needed);
    }
  }
  if (header.length() > tree.viewport()->width()) {
    listing.Cut << U("all ") + QString::number(header.length()) + U(">") +
                       QString::number(tree.viewport()->width());
  }
  return listing;
}

// The listing in the session's language: in English Qt's own sizes and the
// program's type names as before; in Japanese the program's (Qt's catalogue
// has neither); in both, the size, type and date columns are as wide as
// what they show, and all of them fit in the view without scrolling.
TEST(FileDialog, ListsInTheSessionsLanguageInColumnsWideEnough) {
  const TempFolder folder;
  WriteBytes(folder.File("a.tax"), "123456789012");
  WriteBytes(folder.File("b.dat"), std::string(1250, 'x'));
  WriteBytes(folder.File("README"), "");
  {
    QFile sparse(U(folder.File("c.tax")));
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    ASSERT_TRUE(sparse.resize(3565158));
  }
  ASSERT_TRUE(QDir(U(folder.Path().string())).mkdir(U("sub")));
  const QStringList expected =
      JapaneseExpected()
          ? QStringList{U("README: ファイル | 0 バイト"), U("a.tax: TAX ファイル | 12 バイト"),
                        U("b.dat: DAT ファイル | 1.2 KB"), U("c.tax: TAX ファイル | 3.4 MB"),
                        U("sub: フォルダー | ")}
          : QStringList{U("README: File | 0 bytes"), U("a.tax: tax File | 12 bytes"),
                        U("b.dat: dat File | 1.22 KiB"), U("c.tax: tax File | 3.40 MiB"),
                        U("sub: Folder | ")};
  // Qt's own texts in the session's language, as the program installs them.
  const std::unique_ptr<QTranslator> qt_texts = InstallQtTranslation(QLocale::system());
  ASSERT_EQ(qt_texts != nullptr, JapaneseExpected());
  for (const int template_id : {SD_FILEOPEN, SD_FILESAVE}) {
    Listing listing;
    ModalScript script;
    script.Step([&](QDialog& dialog) {
      const QString path = ListEverything(dialog, folder);
      const auto* tree = dialog.findChild<QTreeView*>(U("treeView"));
      ASSERT_NE(tree, nullptr);
      ASSERT_TRUE(tree->isVisible()) << "the details view is the one shown";
      // Until every entry is listed with its type, and the columns have
      // followed what they show.
      static_cast<void>(QTest::qWaitFor(
          [&] {
            listing = ListingShown(*tree, path, 5);
            return listing.Rows == expected && listing.Cut.isEmpty();
          },
          20000));
      dialog.reject();
    });
    RunFileDialog(template_id);
    EXPECT_EQ(listing.Rows, expected) << template_id;
    EXPECT_EQ(listing.Cut, QStringList{}) << template_id;
  }
}

}  // namespace
}  // namespace kavrel
