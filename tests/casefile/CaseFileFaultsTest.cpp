// Saving a case when the world gets in the way: a full file system, a folder
// removed after it was chosen, a file replaced by another instance, a kill
// in the middle. The old file must stay as it was and the failure must be
// reported, or the new case be there whole.
#include <sys/stat.h>

#include <cstdio>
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

// A full file system holding the old case file: the save fails, the old
// file stays and no temporary file is left.
bool SaveIntoAFullFileSystem(const fs::path& mount_point) {
  const std::string path = (mount_point / "case.tax").string();
  const bool saved = WriteCaseFile(path, MakeCase("1", "2", "100000"));
  const bool old_kept = ReadBytes(path) == kOldCaseBytes;
  std::error_code error;
  const bool no_leftovers =
      std::distance(fs::directory_iterator(mount_point, error), fs::directory_iterator()) == 2;
  if (saved || !old_kept || !no_leftovers)
    std::fprintf(stderr, "saved %d, old file kept %d, no temporary left %d\n", saved, old_kept,
                 no_leftovers);
  return !saved && old_kept && no_leftovers;
}

TEST(CaseFileFaults, ASaveIntoAFullFileSystemFailsAndKeepsTheOldFile) {
  TempFolder folder;
  const fs::path mount_point = folder.Path() / "small";
  fs::create_directory(mount_point);
  const ChildOutcome outcome = test::RunInFullFileSystem(
      mount_point, [&] { WriteBytes((mount_point / "case.tax").string(), kOldCaseBytes); },
      [&] { return SaveIntoAFullFileSystem(mount_point); });
  if (outcome != ChildOutcome::NotPossible) {
    EXPECT_EQ(outcome, ChildOutcome::True);
    return;
  }
  // No file system can be mounted here: the device that is always full.
  EXPECT_FALSE(WriteCaseFile("/dev/full", MakeCase("1", "2", "100000")));
  struct stat status {};
  ASSERT_EQ(stat("/dev/full", &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode)) << "/dev/full was replaced";
}

TEST(CaseFileFaults, AFolderRemovedAfterItWasChosenFailsAndLeavesNothing) {
  TempFolder folder;
  const std::string saved_before = folder.File("before.tax");
  WriteBytes(saved_before, kOldCaseBytes);
  const fs::path chosen = folder.Path() / "chosen";
  fs::create_directory(chosen);
  const std::string path = (chosen / "case.tax").string();
  fs::remove(chosen);  // between the dialog and the write

  EXPECT_FALSE(WriteCaseFile(path, MakeCase("1", "2", "100000")));
  EXPECT_FALSE(fs::exists(chosen));
  EXPECT_EQ(ReadBytes(saved_before), kOldCaseBytes);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"before.tax"});
}

// Another instance saves its case over ours: written to a file of its own,
// renamed over the target.
void ReplaceAsAnotherInstance(const std::string& path, const std::string& bytes, fs::perms mode) {
  const std::string theirs = path + ".other";
  WriteBytes(theirs, bytes);
  fs::permissions(theirs, mode);
  fs::rename(theirs, path);
}

TEST(CaseFileFaults, AFileJustReplacedByAnotherInstance) {
  TempFolder folder(TempFolder::Access::Everyone);
  const std::string path = folder.File("case.tax");
  WriteBytes(path, kOldCaseBytes);

  // Replaced by a file we may write: our save replaces it whole, nothing of
  // theirs mixed in and no temporary file left.
  ReplaceAsAnotherInstance(path, "1\n9\n42\n", fs::perms(0644));
  ASSERT_TRUE(WriteCaseFile(path, MakeCase("1", "2", "100000")));
  EXPECT_EQ(ReadBytes(path), "1\n2\n100000\n");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"case.tax"});

  // Replaced by a read-only file: our save fails and theirs stays as it is.
  ReplaceAsAnotherInstance(path, "0\n1\n77\n", fs::perms(0444));
  const ChildOutcome outcome = RunInChild(ChildUser::Unprivileged, 0, [&] {
    return WriteCaseFile(path, MakeCase("1", "2", "100000"));
  });
  if (outcome == ChildOutcome::NotPossible)
    GTEST_SKIP() << "cannot drop root's privileges here, and root ignores file modes";
  EXPECT_EQ(outcome, ChildOutcome::False);
  EXPECT_EQ(ReadBytes(path), "0\n1\n77\n");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"case.tax"});
}

// Written in place (the file is hard-linked), a shorter case is padded with
// blanks before the length is set: killed at any point, the file reads as
// the old case or as the new one, never as a mix of both.
TEST(CaseFileFaults, AKillDuringASaveInPlaceNeverLeavesAMisreadFile) {
  struct Row {
    const char* Name;
    TaxCase New;
  };
  const Row rows[] = {{"three empty texts", MakeCase("", "", "")},
                      {"a shorter case", MakeCase("1", "2", "3")}};
  for (const Row& row : rows) {
    const std::string new_bytes = CaseFileBytes(row.New);
    int cut_between_write_and_length = 0;
    for (int syscall = 1;; ++syscall) {
      TempFolder folder;
      const std::string path = folder.File("case.tax");
      WriteBytes(path, kOldCaseBytes);
      fs::create_hard_link(path, folder.File("link.tax"));
      const test::KillOutcome outcome =
          test::RunKilledAtSyscall(syscall, [&] { WriteCaseFile(path, row.New); });
      if (outcome == test::KillOutcome::NotPossible) GTEST_SKIP() << "cannot trace a child here";
      const std::string left = ReadBytes(path);
      if (left != kOldCaseBytes && left != new_bytes) ++cut_between_write_and_length;

      const auto read_case = [&](const std::string& from) {
        TaxCase tax_case = MakeCase("9", "99", "9999999");
        EXPECT_EQ(ReadCaseFile(from, tax_case), CaseFileRead::Read) << row.Name;
        return tax_case;
      };
      // What the whole old or the whole new file reads as.
      WriteBytes(folder.File("whole.tax"), left == kOldCaseBytes ? kOldCaseBytes : new_bytes);
      EXPECT_TRUE(test::SameBlock(read_case(path), read_case(folder.File("whole.tax"))))
          << row.Name << ", killed at call " << syscall << ": " << left;
      if (outcome == test::KillOutcome::Finished) break;
    }
    EXPECT_EQ(cut_between_write_and_length, 1) << row.Name;
  }
}

}  // namespace
}  // namespace kavrel
