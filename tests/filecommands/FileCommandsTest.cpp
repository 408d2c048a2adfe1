// The File commands of the main window through the modal seam: every outcome
// of New, Open, Save and Save As, the messages and the captions.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>

#include "app/TaxWindow.h"
#include "app/resources/Commands.h"
#include "tests/support/TaxCases.h"
#include "tests/support/TempFolder.h"
#include "tests/support/qt/ModalScript.h"
#include "tests/support/qt/QtStrings.h"

namespace kavrel {
namespace {

namespace fs = std::filesystem;
using test::HasTexts;
using test::ModalScript;
using test::ReadBytes;
using test::TempFolder;
using test::U;
using test::WriteBytes;

// Caption of a window whose case has no file name. ReadCaseFile and WriteCaseFile leave it
// standing even when they set FileName; the commands are what replace it.
const QString kUntitled = U("相続税額: [無題]");

// Fixture with a window and an empty folder of its own for each test. The helpers bring the window
// to a known state through the real commands, so a test starts from what a user could have
// reached.
class FileCommands : public testing::Test {
 protected:
  // "相続税額" as CP932.
  FileCommands() : window_(nullptr, "\x91\x8A\x91\xB1\x90\xC5\x8A\x7A") {}

  std::string Path(const char* name) const { return folder_.File(name); }

  void ExpectCase(const char* spouse, const char* children, const char* property) {
    EXPECT_TRUE(HasTexts(window_.TaxCase, spouse, children, property));
  }
  // The three values move separately: opening a file gives its name with 0 / 0, and input entered
  // after that gives 1 / 1 while the name and the caption of the opened file stay.
  void ExpectState(const std::string& file_name, int is_new_file, int is_dirty,
                   const QString& caption) {
    EXPECT_EQ(window_.FileName, file_name);
    EXPECT_EQ(window_.IsNewFile, is_new_file);
    EXPECT_EQ(window_.IsDirty, is_dirty);
    EXPECT_EQ(window_.windowTitle(), caption);
  }

  // A case read from a file: 0 / 3 / 5000, FileName and caption of opened.tax.
  std::string OpenSample() {
    const std::string path = Path("opened.tax");
    WriteBytes(path, "0\n3\n5000\n");
    // The script has to exist before Dispatch, which runs the dialog and returns after it has
    // closed. It ends with this helper, so the test's own script starts with empty records.
    ModalScript script;
    script.TypeName(path);
    window_.Dispatch(CM_FILEOPEN);
    return path;
  }

  // Preconditions entered but never saved.
  void EnterCase(const char* spouse, const char* children, const char* property) {
    ModalScript script;
    script.Enter(spouse, children, property);
    window_.Dispatch(CM_INPUT);
    // Stops the helper if the input did not arrive, since later checks that nothing changed rely
    // on these texts. ASSERT leaves just this function, not the calling test.
    ASSERT_EQ(window_.IsDirty, 1);
  }

  // Declared before the window so that it is destroyed after it: the folder still exists while the
  // window goes away.
  TempFolder folder_;
  TTaxWindow window_;
};

TEST_F(FileCommands, NewWithTheDialogCancelledEmptiesTheCase) {
  const std::string opened = OpenSample();
  // Set by hand to a value that New would have to overwrite, so that a reset of the result shows
  // below.
  window_.NoResult = 0;
  ModalScript script;
  script.Cancel();
  window_.Dispatch(CM_FILENEW);
  EXPECT_EQ(script.InputDialogs, 1);
  // New empties the case before it asks, so Cancel leaves three empty texts and not the 0 / 3 /
  // 5000 that were open.
  ExpectCase("", "", "");
  ExpectState("", 1, 0, kUntitled);
  EXPECT_EQ(window_.NoResult, 0) << "a result on screen stays";
  EXPECT_TRUE(script.Boxes.empty());
}

TEST_F(FileCommands, NewWithOkDiscardsUnsavedInputWithoutAQuestion) {
  OpenSample();
  EnterCase("1", "4", "777");
  ModalScript script;
  script.Enter("1", "2", "100000");
  window_.Dispatch(CM_FILENEW);
  ExpectCase("1", "2", "100000");
  // Dirty although New has just run: the input given in its dialog is itself unsaved. The name of
  // opened.tax is gone.
  ExpectState("", 1, 1, kUntitled);
  ASSERT_EQ(script.Boxes.size(), 1u) << "only the echo of the input";
  EXPECT_EQ(script.Boxes[0].Caption, U("入力情報"));
}

TEST_F(FileCommands, OpenReadsTheFileAndShowsItsName) {
  EnterCase("1", "2", "100000");
  const std::string path = Path("case1.tax");
  // CR LF line ends: the carriage return must not stay in a text, or 1234 would not compare equal
  // below.
  WriteBytes(path, "0\r\n5\r\n1234\r\n");
  ModalScript script;
  script.TypeName(path);
  window_.Dispatch(CM_FILEOPEN);
  ASSERT_EQ(script.FileDialogs.size(), 1u);
  EXPECT_FALSE(script.FileDialogs[0].Save);
  // The text the dialog started with, recorded before the script typed the path over it.
  EXPECT_EQ(script.FileDialogs[0].NameText, U("*.tax"));
  ExpectCase("0", "5", "1234");
  ExpectState(path, 0, 0, U("相続税額: case1.tax"));
  EXPECT_TRUE(script.Boxes.empty());
}

TEST_F(FileCommands, OpenOfAnEmptyFileKeepsTheTextsButCountsAsRead) {
  EnterCase("1", "2", "100000");
  const std::string path = Path("empty");
  WriteBytes(path, "");
  ModalScript script;
  script.TypeName(path);
  window_.Dispatch(CM_FILEOPEN);
  // With no line to read, no text is replaced. The name and the flags still change as after a full
  // read, so the entered case now belongs to the empty file.
  ExpectCase("1", "2", "100000");
  ExpectState(path, 0, 0, U("相続税額: empty"));
}

TEST_F(FileCommands, OpenCancelledChangesNothing) {
  const std::string opened = OpenSample();
  EnterCase("1", "2", "100000");
  ModalScript script;
  script.Cancel();
  window_.Dispatch(CM_FILEOPEN);
  ExpectCase("1", "2", "100000");
  // IsNewFile is 1 beside a file name because EnterCase set it after the open; the cancelled
  // dialog has not touched it.
  ExpectState(opened, 1, 1, U("相続税額: opened.tax"));
  EXPECT_TRUE(script.Boxes.empty());
}

TEST_F(FileCommands, OpenFailuresAreReportedAndChangeNothing) {
  struct Row {
    const char* Name;
    std::string Bytes;  // empty: no file is made
    const char* Message;
  };
  // A missing file is told as not found, the other two as not readable: one has a third line of
  // eight characters, the other a NUL in its second line. The length 6 is needed there, because a
  // plain C string would end at the NUL after two bytes and lose the rest.
  for (const Row& row : {Row{"missing.tax", "", " が\n見つかりません."},
                         Row{"long.tax", "1\n2\n12345678\n", " を\n読み込めません."},
                         Row{"nul.tax", std::string("1\n\0\n3\n", 6), " を\n読み込めません."}}) {
    // Opened again for each row, so that every failure meets the same file name, flags and
    // caption, whatever the row before it did.
    const std::string opened = OpenSample();
    EnterCase("1", "2", "100000");
    const std::string path = Path(row.Name);
    if (!row.Bytes.empty()) WriteBytes(path, row.Bytes);
    ModalScript script;
    script.TypeName(path);
    window_.Dispatch(CM_FILEOPEN);
    ExpectCase("1", "2", "100000");
    ExpectState(opened, 1, 1, U("相続税額: opened.tax"));
    // Fatal, because the lines after it index the first box.
    ASSERT_EQ(script.Boxes.size(), 1u) << row.Name;
    EXPECT_EQ(script.Boxes[0].Text, QString::fromStdString(path) + U(row.Message));
    EXPECT_EQ(script.Boxes[0].Caption, U("ﾌｧｲﾙ:ｵｰﾌﾟﾝ"));
    EXPECT_EQ(script.Boxes[0].Icon, QMessageBox::Warning);
    EXPECT_EQ(script.Boxes[0].Owner, &window_);
  }
}

TEST_F(FileCommands, OpenOfAFolderIsAFileThatCannotBeFound) {
  const std::string path = folder_.Path().string();
  ModalScript script;
  script.Step([&](QDialog& dialog) {
    // A folder typed into the dialog only opens it; choose it from outside.
    auto& file_dialog = dynamic_cast<QFileDialog&>(dialog);
    file_dialog.selectFile(QString::fromStdString(path));
    // Closes the dialog with its result directly. accept() would treat the folder as one to enter
    // and keep the dialog open.
    dialog.done(QDialog::Accepted);
  });
  window_.Dispatch(CM_FILEOPEN);
  ASSERT_EQ(script.Boxes.size(), 1u);
  EXPECT_EQ(script.Boxes[0].Text, QString::fromStdString(path) + U(" が\n見つかりません."));
  ExpectState("", 1, 0, kUntitled);
}

TEST_F(FileCommands, SaveAfterOpenWritesAtOnceWithoutADialog) {
  const std::string opened = OpenSample();
  // A title no command would set: if Save at once renewed the caption, this would turn into the
  // name of opened.tax.
  window_.setWindowTitle(U("untouched"));
  ModalScript script;  // no steps: a dialog would fail the test
  window_.Dispatch(CM_FILESAVE);
  EXPECT_EQ(ReadBytes(opened), "0\n3\n5000\n");
  ExpectState(opened, 0, 0, U("untouched"));
  EXPECT_TRUE(script.FileDialogs.empty());
  EXPECT_TRUE(script.Boxes.empty());
}

TEST_F(FileCommands, SaveWithoutADialogThatFailsIsReported) {
  // The file gets a folder of its own so that the folder can vanish after the open. Removing the
  // file alone would not do, since Save could simply create it again.
  ASSERT_TRUE(fs::create_directory(folder_.Path() / "gone"));
  const std::string path = Path("gone/case.tax");
  WriteBytes(path, "0\n3\n5000\n");
  {
    ModalScript script;
    script.TypeName(path);
    window_.Dispatch(CM_FILEOPEN);
  }
  // remove_all returns how many entries it removed, here the file and its folder; 0 would mean
  // that the path was wrong and the save below could succeed.
  ASSERT_GT(fs::remove_all(folder_.Path() / "gone"), 0u);
  ModalScript script;
  window_.Dispatch(CM_FILESAVE);
  // The failed save leaves the name and the flags as the open set them.
  ExpectState(path, 0, 0, U("相続税額: case.tax"));
  ASSERT_EQ(script.Boxes.size(), 1u);
  EXPECT_EQ(script.Boxes[0].Text, QString::fromStdString(path) + U(" を\n作成できません."));
  EXPECT_EQ(script.Boxes[0].Caption, U("ファイル：新規保存"));
  EXPECT_EQ(script.Boxes[0].Icon, QMessageBox::Warning);
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(FileCommands, SaveAfterNewInputAsksAgainOnThePattern) {
  const std::string opened = OpenSample();
  // The input sets IsNewFile back to 1, and that makes Save ask for a name although FileName still
  // holds opened.tax.
  EnterCase("1", "2", "100000");
  const std::string path = Path("again.tax");
  ModalScript script;
  script.TypeName(path);
  window_.Dispatch(CM_FILESAVE);
  ASSERT_EQ(script.FileDialogs.size(), 1u);
  EXPECT_TRUE(script.FileDialogs[0].Save);
  EXPECT_EQ(script.FileDialogs[0].Title, U("ﾌｧｲﾙ:新規保管"));
  EXPECT_EQ(script.FileDialogs[0].NameText, U("*.tax")) << "never the opened file's name";
  EXPECT_EQ(ReadBytes(path), "1\n2\n100000\n");
  // The new case went to the chosen path alone; the file opened before keeps its three lines.
  EXPECT_EQ(ReadBytes(opened), "0\n3\n5000\n");
  ExpectState(path, 0, 0, U("相続税額: again.tax"));
}

TEST_F(FileCommands, SaveRightAfterStartAsksForANameAndReportsUnderItsOwnCaption) {
  ModalScript script;
  // The dialog accepts the name, but the file cannot be created because its folder does not exist.
  script.TypeName(Path("no-such-folder/case.tax"));
  window_.Dispatch(CM_FILESAVE);
  ASSERT_EQ(script.FileDialogs.size(), 1u);
  ASSERT_EQ(script.Boxes.size(), 1u);
  EXPECT_EQ(script.Boxes[0].Text,
            U(Path("no-such-folder/case.tax").c_str()) + U(" を\n作成できません."));
  EXPECT_EQ(script.Boxes[0].Caption, U("ファイル：新規保存"));
  EXPECT_EQ(script.Boxes[0].Icon, QMessageBox::Warning);
  ExpectState("", 1, 0, kUntitled);
}

TEST_F(FileCommands, SaveAsWritesTheChosenFile) {
  const std::string opened = OpenSample();
  EnterCase("1", "2", "100000");
  const std::string path = Path("case1.tax");
  // Longer than what replaces it: 28 bytes against 11. If the file were not cut on writing, 17 old
  // bytes would follow the new case.
  WriteBytes(path, "an older file of any length\n");
  ModalScript script;
  script.TypeName(path);
  window_.Dispatch(CM_FILESAVEAS);
  // "1", "2" and "100000", each ended by a single 0A. Written as bytes to pin down that no
  // carriage return is added: 2 + 2 + 7 = 11.
  EXPECT_EQ(ReadBytes(path), "\x31\x0a\x32\x0a\x31\x30\x30\x30\x30\x30\x0a");
  ExpectState(path, 0, 0, U("相続税額: case1.tax"));
  EXPECT_TRUE(script.Boxes.empty()) << "an existing file is replaced without a question";
}

TEST_F(FileCommands, SaveAsAfterNewCancelledWritesThreeLineFeeds) {
  {
    // The block ends this script before the next one is made, so the Cancel for New and the name
    // for Save As do not mix.
    ModalScript script;
    script.Cancel();
    window_.Dispatch(CM_FILENEW);
  }
  const std::string path = Path("blank");
  ModalScript script;
  script.TypeName(path);
  window_.Dispatch(CM_FILESAVEAS);
  // Each of the three texts is empty but still gets its line, so the file keeps its three-line
  // form.
  EXPECT_EQ(ReadBytes(path), "\n\n\n");
  ExpectState(path, 0, 0, U("相続税額: blank"));  // a name without extension shows alone
}

TEST_F(FileCommands, SaveAsCancelledChangesNothing) {
  const std::string opened = OpenSample();
  EnterCase("1", "2", "100000");
  ModalScript script;
  script.Cancel();
  window_.Dispatch(CM_FILESAVEAS);
  ExpectState(opened, 1, 1, U("相続税額: opened.tax"));
  EXPECT_EQ(ReadBytes(opened), "0\n3\n5000\n");
}

TEST_F(FileCommands, SaveAsThatFailsIsReportedAndChangesNothing) {
  const std::string opened = OpenSample();
  EnterCase("1", "2", "100000");
  const std::string path = Path("no-such-folder/case.tax");
  ModalScript script;
  script.TypeName(path);
  window_.Dispatch(CM_FILESAVEAS);
  ExpectState(opened, 1, 1, U("相続税額: opened.tax"));
  ASSERT_EQ(script.Boxes.size(), 1u);
  EXPECT_EQ(script.Boxes[0].Text, QString::fromStdString(path) + U(" を\n作成できません."));
  // Half-width here, while the failure of Save is captioned in full-width characters; the two
  // commands do not share the text.
  EXPECT_EQ(script.Boxes[0].Caption, U("ﾌｧｲﾙ:新規保存"));
  EXPECT_EQ(script.Boxes[0].Icon, QMessageBox::Warning);
  EXPECT_EQ(script.Boxes[0].Owner, &window_);
}

TEST_F(FileCommands, TheCaptionShowsTheWholeNameWhateverItsCharacters) {
  struct Row {
    const char* Name;
    const char* Caption;
  };
  for (const Row& row :
       {Row{"a-much-longer-name.case.tax", "相続税額: a-much-longer-name.case.tax"},
        Row{"相続税の試算.tax", "相続税額: 相続税の試算.tax"},
        Row{"Ünïcödé €.tax", "相続税額: Ünïcödé €.tax"}, Row{".tax", "相続税額: .tax"}}) {
    // Called directly with paths where no file exists: the caption is made from the last part of
    // the path alone. A second dot or a leading one cuts nothing off.
    window_.ShowFileCaption(folder_.File(row.Name));
    EXPECT_EQ(window_.windowTitle(), U(row.Caption));
  }
}

// The bytes a case was read from are the bytes it is saved to, whatever they
// decode to; captions and messages show what does not decode, and control
// characters, as U+FFFD, never as a line break.
TEST_F(FileCommands, ACaseIsSavedToTheBytesItWasReadFrom) {
  struct Row {
    std::string Name;
    const char* Shown;
  };
  const Row rows[] = {
      {"sj\x91\x8a.tax", "sj\uFFFD\uFFFD.tax"},  // Shift-JIS, not the file system's UTF-8
      {"two\nlines.tax", "two\uFFFDlines.tax"},
  };
  for (const Row& row : rows) {
    // A new folder for each row, so that the list of its entries below can hold just this row's
    // file.
    const TempFolder folder;
    const std::string path = folder.Path().string() + "/" + row.Name;
    WriteBytes(path, "0\n3\n5000\n");
    // Read without the dialog, which works on decoded text: 0x91 and 0x8A are no valid UTF-8, each
    // shows as one U+FFFD, and that cannot be turned back into the byte.
    ASSERT_EQ(window_.ReadCaseFile(path), 1);
    window_.ShowFileCaption(path);
    EXPECT_EQ(window_.windowTitle(), U("相続税額: ") + U(row.Shown));

    // Changes the property directly and not through the input dialog, which would set IsNewFile
    // and make Save ask for a name.
    SetTaxCaseField(window_.TaxCase, 2, "100000");
    ModalScript script;  // no steps: Save writes FileName without a dialog
    window_.Dispatch(CM_FILESAVE);
    EXPECT_EQ(ReadBytes(path), "0\n3\n100000\n") << row.Shown;
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{row.Name}) << "no other file";

    // Makes the next save fail on the same path, to see the name in a message. This needs an
    // ordinary user, as root may write in spite of the mode.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    window_.Dispatch(CM_FILESAVE);
    ASSERT_EQ(script.Boxes.size(), 1u);
    EXPECT_EQ(script.Boxes[0].Text,
              U(folder.Path().string() + "/") + U(row.Shown) + U(" を\n作成できません."));
    // The one line break is the message's own; the one inside "two\nlines.tax" must have become
    // U+FFFD.
    EXPECT_EQ(script.Boxes[0].Text.count(QLatin1Char('\n')), 1);
  }
}

TEST_F(FileCommands, ReadAndWriteRecordThePathOnlyOnSuccess) {
  const std::string path = Path("case.tax");
  EnterCase("1", "2", "100000");
  // A failed write records no name and leaves the case dirty, so a later Save still asks where to
  // write.
  EXPECT_EQ(window_.WriteCaseFile(Path("no-such-folder/x")), 0);
  ExpectState("", 1, 1, kUntitled);
  EXPECT_EQ(window_.ReadCaseFile(Path("missing")), 0);
  ExpectState("", 1, 1, kUntitled);
  EXPECT_EQ(window_.WriteCaseFile(path), 1);
  ExpectState(path, 0, 0, kUntitled);  // the caption is the commands' business
  // Other texts and both flags set again, so that the read below has something to restore and to
  // clear.
  EnterCase("0", "1", "2");
  EXPECT_EQ(window_.ReadCaseFile(path), 1);
  ExpectCase("1", "2", "100000");
  ExpectState(path, 0, 0, kUntitled);
}

// A file dropped on the window: one local file opens as Open opens it, once
// the drop has ended; anything else, or a drop while a dialog runs, is
// refused and changes nothing.
class DroppedFiles : public FileCommands {
 protected:
  // Drags `uri_list` over the window and drops it; whether the window took
  // the drag and the drop. What a drop opens is opened afterwards, here.
  bool Drop(const std::string& uri_list) {
    // The events keep a pointer to this object and do not copy it, so it must outlive both of
    // them.
    QMimeData data;
    data.setData(U("text/uri-list"), QByteArray::fromStdString(uri_list));
    const QPoint centre = window_.rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window_, &enter);
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window_, &drop);
    // Taken before the posted events run: it tells whether the window accepted the drag and the
    // drop, not whether the file could be read.
    const bool taken = enter.isAccepted() && drop.isAccepted();
    // Delivers what the window posted to itself during the drop. Without it the opening would
    // still be pending when the test checks the case.
    QCoreApplication::sendPostedEvents(&window_);
    return taken;
  }
};

TEST_F(DroppedFiles, OneLocalFileOpensAsOpenWithoutAQuestion) {
  const std::string opened = OpenSample();
  EnterCase("1", "2", "100000");
  const std::string path = Path("ケース 2.tax");
  WriteBytes(path, "0\n5\n1234\n");
  ModalScript script;  // no steps: a dialog would fail the test
  // "ケース 2.tax" as a file manager sends it.
  EXPECT_TRUE(
      Drop("file://" + folder_.Path().string() + "/%E3%82%B1%E3%83%BC%E3%82%B9%202.tax\r\n"));
  ExpectCase("0", "5", "1234");
  ExpectState(path, 0, 0, U("相続税額: ケース 2.tax"));
  EXPECT_TRUE(script.Boxes.empty()) << "no question about the unsaved input";
}

TEST_F(DroppedFiles, AFileThatCannotBeReadIsToldAsOpenTellsIt) {
  const std::string opened = OpenSample();
  const std::string path = Path("missing.tax");
  ModalScript script;
  // Accepted although the file is missing, since one local file is enough for that; the failure
  // comes afterwards, as a message.
  EXPECT_TRUE(Drop("file://" + path + "\r\n"));
  ExpectCase("0", "3", "5000");
  ExpectState(opened, 0, 0, U("相続税額: opened.tax"));
  ASSERT_EQ(script.Boxes.size(), 1u);
  EXPECT_EQ(script.Boxes[0].Text, QString::fromStdString(path) + U(" が\n見つかりません."));
  EXPECT_EQ(script.Boxes[0].Caption, U("ﾌｧｲﾙ:ｵｰﾌﾟﾝ"));
  EXPECT_EQ(script.Boxes[0].Owner, &window_);
}

TEST_F(DroppedFiles, AnythingButOneLocalFileIsRefused) {
  const std::string path = Path("case.tax");
  // A file that could be opened, so that the refusal is due to the list and not to the file.
  WriteBytes(path, "0\n3\n5000\n");
  // Two local files (the same one twice), an address that is not local, and an empty list.
  for (const std::string& list : {"file://" + path + "\r\nfile://" + path + "\r\n",
                                  std::string("https://example.org/case.tax\r\n"), std::string()}) {
    ModalScript script;
    EXPECT_FALSE(Drop(list)) << list;
    ExpectCase("", "", "");
    ExpectState("", 1, 0, kUntitled);
    EXPECT_TRUE(script.Boxes.empty());
  }
}

TEST_F(DroppedFiles, ADropWhileADialogRunsIsRefused) {
  const std::string path = Path("case.tax");
  WriteBytes(path, "0\n3\n5000\n");
  ModalScript script;
  // Starts as true so that the check below fails if the step, and with it the drop, never runs.
  bool taken = true;
  script.Step([&](QDialog& dialog) {
    taken = Drop("file://" + path + "\r\n");
    // Ends the About dialog; Dispatch does not return before that.
    dialog.accept();
  });
  window_.Dispatch(CM_ABOUT);
  EXPECT_FALSE(taken);
  // Drop has also delivered the window's posted events, so this rules out an opening that was
  // merely put off.
  ExpectState("", 1, 0, kUntitled);
  EXPECT_TRUE(script.Boxes.empty());
}

}  // namespace
}  // namespace kavrel
