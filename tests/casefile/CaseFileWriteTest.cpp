// Writing case files: the exact bytes, the replacement of an existing file,
// and the failures that must leave the old file as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case/CaseFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TaxCases.h"
#include "tests/support/TempFolder.h"

namespace kavrel {
namespace {

namespace fs = std::filesystem;
using test::ChildOutcome;
using test::ChildUser;
using test::kOldCaseBytes;
using test::MakeCase;
using test::ReadBytes;
using test::RunInChild;
using test::TempFolder;
using test::WriteBytes;

TEST(CaseFileWrite, WritesTheTextsEachWithALineFeed) {
  struct Row {
    TaxCase Case;
    std::string Bytes;
  };
  // Texts are written as they stand, without trimming or checking: an empty text leaves a bare
  // line feed, and blanks inside or in place of a text are kept.
  const std::vector<Row> rows = {
      {MakeCase("1", "2", "100000"), "\x31\x0a\x32\x0a\x31\x30\x30\x30\x30\x30\x0a"},
      {MakeCase("", "", ""), "\n\n\n"},
      {MakeCase(" ", "2", "5"), "\x20\x0a\x32\x0a\x35\x0a"},
      {MakeCase("0", "07", "+100 00"), "0\n07\n+100 00\n"},
  };
  TempFolder folder;
  for (const Row& row : rows) {
    // The path is the same for each row, so from the second row on an existing file is replaced.
    // The second row has 3 bytes where the first left 11, so an old tail that stayed behind would
    // be noticed.
    const std::string path = folder.File("case.tax");
    ASSERT_TRUE(WriteCaseFile(path, row.Case));
    EXPECT_EQ(ReadBytes(path), row.Bytes);
    EXPECT_EQ(CaseFileBytes(row.Case), row.Bytes);
  }
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"case.tax"});
}

// This holds for texts that are one token each. A blank spouse with 2 and 5 would be written
// faithfully but read back as spouse 2 and children 5, since the reader skips white space.
TEST(CaseFileWrite, ATypicalCaseReadsBackTheSame) {
  TempFolder folder;
  const std::string path = folder.File("case1.tax");
  ASSERT_TRUE(WriteCaseFile(path, MakeCase("1", "2", "100000")));
  // Starting from empty texts ensures that whatever is compared below came out of the file.
  TaxCase back = MakeCase("", "", "");
  ASSERT_EQ(ReadCaseFile(path, back), CaseFileRead::Read);
  EXPECT_EQ(back.SpouseText, std::string("1"));
  EXPECT_EQ(back.ChildrenText, std::string("2"));
  EXPECT_EQ(back.PropertyText, std::string("100000"));
}

TEST(CaseFileWrite, ReplacesAnExistingFileAndKeepsItsMode) {
  TempFolder folder;
  const std::string path = folder.File("case.tax");
  // The old content is longer than the new 11 bytes, so writing over it without cutting the rest
  // would leave part of the tail.
  WriteBytes(path, kOldCaseBytes + "and a longer tail than the new file\n");
  // With a common umask of 022 a new file would get 0644, and a file from mkstemp has 0600.
  // Finding 0640 afterwards therefore means the mode was carried over from the old file.
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);

  ASSERT_TRUE(WriteCaseFile(path, MakeCase("1", "2", "100000")));
  EXPECT_EQ(ReadBytes(path), "1\n2\n100000\n");
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"case.tax"});
}

TEST(CaseFileWrite, FailsWithoutAFileWhereNoneCanBeMade) {
  TempFolder folder;
  const TaxCase tax_case = MakeCase("1", "2", "100000");
  // The missing folder must not be created on the way either; the check for no entries at the end
  // covers that.
  EXPECT_FALSE(WriteCaseFile(folder.File("no-such-folder/case.tax"), tax_case));
  EXPECT_FALSE(WriteCaseFile(folder.Path().string(), tax_case));
  EXPECT_FALSE(WriteCaseFile("", tax_case));
  // Cut at its NUL, this path would name a file "case" in the working directory.
  EXPECT_FALSE(WriteCaseFile(std::string("case\0.tax", 9), tax_case));
  EXPECT_TRUE(folder.Entries().empty());
}

TEST(CaseFileWrite, NeverReplacesAPipe) {
  TempFolder folder;
  const std::string fifo = folder.File("pipe.tax");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  // Renaming a new file over the pipe would succeed and turn it into a regular file, and a plain
  // open for writing would wait for a reader, so the type has to be checked before either.
  EXPECT_FALSE(WriteCaseFile(fifo, MakeCase("1", "2", "3")));
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"pipe.tax"});
}

// Why a test of file modes cannot run: the skip must stand in the test body
// itself, so that the test ends there.
constexpr const char* kCannotDrop =
    "cannot drop root's privileges here (or run a child at all), and root ignores file modes";

TEST(CaseFileWrite, AReadOnlyFileIsNotReplaced) {
  // Writable by all: a rename over the file would succeed.
  TempFolder folder(TempFolder::Access::Everyone);
  const std::string path = folder.File("locked.tax");
  WriteBytes(path, kOldCaseBytes);
  // The mode is set after the content is written, since a parent that is not root could no longer
  // open the file for writing.
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);

  // The save runs in the child because root may write to a file whatever its mode. The file and
  // the folder are then examined by the parent.
  const ChildOutcome outcome = RunInChild(ChildUser::Unprivileged, 0, [&] {
    return WriteCaseFile(path, MakeCase("1", "2", "100000"));
  });
  if (outcome == ChildOutcome::NotPossible) GTEST_SKIP() << kCannotDrop;
  EXPECT_EQ(outcome, ChildOutcome::False);
  EXPECT_EQ(ReadBytes(path), kOldCaseBytes);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"locked.tax"});
}

TEST(CaseFileWrite, WritesInPlaceWhereOnlyTheFileIsWritable) {
  TempFolder folder(TempFolder::Access::Everyone);
  const fs::path locked_folder = folder.Path() / "locked";
  fs::create_directory(locked_folder);
  const std::string path = (locked_folder / "case.tax").string();
  WriteBytes(path, kOldCaseBytes);
  ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  // Mode 0755 lets the user nobody enter the folder but not create or rename anything in it. A
  // temporary file is thus ruled out, and the save can succeed only by opening the existing file,
  // which is 0666.
  fs::permissions(locked_folder, fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);

  const ChildOutcome outcome = RunInChild(ChildUser::Unprivileged, 0, [&] {
    return WriteCaseFile(path, MakeCase("1", "2", "100000"));
  });
  if (outcome == ChildOutcome::NotPossible) GTEST_SKIP() << kCannotDrop;
  EXPECT_EQ(outcome, ChildOutcome::True);
  EXPECT_EQ(ReadBytes(path), "1\n2\n100000\n");
  // The three lines take 2 + 2 + 7 bytes; nothing may follow them, such as blanks used as padding.
  EXPECT_EQ(ReadBytes(path).size(), 11u);
}

TEST(CaseFileWrite, ANewFileInAFolderWithoutWritePermissionFails) {
  TempFolder folder(TempFolder::Access::Everyone);
  const fs::path locked_folder = folder.Path() / "locked";
  fs::create_directory(locked_folder);
  // The user nobody falls under the rights for others here: it can list and enter the folder but
  // add no file. With no old file to write into, the save has no way left.
  fs::permissions(locked_folder,
                  fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  const std::string path = (locked_folder / "case.tax").string();

  const ChildOutcome outcome = RunInChild(ChildUser::Unprivileged, 0, [&] {
    return WriteCaseFile(path, MakeCase("1", "2", "100000"));
  });
  if (outcome == ChildOutcome::NotPossible) GTEST_SKIP() << kCannotDrop;
  EXPECT_EQ(outcome, ChildOutcome::False);
  EXPECT_FALSE(fs::exists(path));
}

// With the limit at 4 the first bytes, 1 and 2 with their line feeds, still fit and the rest
// fails, so the error comes after part of the case is on disk. No file modes are involved, so the
// child keeps its user.
TEST(CaseFileWrite, AWriteThatFailsMidwayLeavesTheOldFile) {
  TempFolder folder;
  const std::string path = folder.File("case.tax");
  WriteBytes(path, kOldCaseBytes);

  // Every file the child writes may hold 4 bytes; the new case needs 11.
  const ChildOutcome outcome = RunInChild(
      ChildUser::Same, 4, [&] { return WriteCaseFile(path, MakeCase("1", "2", "100000")); });
  // A child that could not be set up is excused only where children cannot run at all; otherwise
  // the assertion below makes it a failure, so the test is not skipped unnoticed.
  if (outcome == ChildOutcome::NotPossible && test::ChildrenCannotRun())
    GTEST_SKIP() << "no child process runs under the emulator";
  ASSERT_NE(outcome, ChildOutcome::NotPossible) << "cannot limit the file size";
  EXPECT_EQ(outcome, ChildOutcome::False);
  EXPECT_EQ(ReadBytes(path), kOldCaseBytes);
  // The half-written temporary file must be gone as well, not just the old file intact.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"case.tax"});
}

}  // namespace
}  // namespace kavrel
