// Saves that fail or are cut short: under a file-size limit, killed at every
// system call, on a full file system. Each ends with the whole old content or
// the whole new content, and the next save leaves no stray behind.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files/SafeWrite.h"
#include "tests/files/FileState.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace kavrel {
namespace {

namespace fs = std::filesystem;
using test::ChildOutcome;
using test::ChildUser;
using test::KillOutcome;
using test::kOld;
using test::ReadBytes;
using test::RunInChild;
using test::TempFolder;
using test::WriteBytes;

const SafeWriteOptions kBlankPad{' '};

// How the file is written: a replace, or in place (a hard link makes the
// writer keep the inode).
enum class Way { Replace, InPlace };

const char* NameOf(Way way) { return way == Way::Replace ? "replace" : "in place"; }

// The old case file at folder/case.tax, hard-linked as link.tax for InPlace.
std::string MakeOld(const TempFolder& folder, Way way, const std::string& old = kOld) {
  const std::string path = folder.File("case.tax");
  WriteBytes(path, old);
  if (way == Way::InPlace) fs::create_hard_link(path, folder.File("link.tax"));
  return path;
}

std::vector<std::string> EntriesOf(Way way) {
  if (way == Way::InPlace) return {"case.tax", "link.tax"};
  return {"case.tax"};
}

TEST(SafeWriteFaults, AFileSizeLimitLeavesTheOldFileOrTheWholeNewOne) {
  struct Row {
    Way How;
    std::string New;
    long Limit;
  };
  const Row rows[] = {
      {Way::Replace, "1\n2\n100000\n0123456789\n", 16},  // the new content is over the limit
      {Way::InPlace, "1\n2\n100000\n0123456789\n", 16},
      {Way::InPlace, "1\n2\n3\n", 10},  // shorter, but its blanks would reach past the limit
      {Way::InPlace, "1\n2\n3\n", 12},  // within the limit: written
  };
  for (const Row& row : rows) {
    TempFolder folder;
    const std::string path = MakeOld(folder, row.How);
    const ChildOutcome outcome = RunInChild(ChildUser::Same, row.Limit, [&] {
      const SafeWriteResult result = SafeWrite(path, row.New, kBlankPad);
      return result.Ok || result.Errno != EFBIG;  // false: refused for the limit
    });
    if (outcome == ChildOutcome::NotPossible && test::ChildrenCannotRun())
      GTEST_SKIP() << "no child process runs under the emulator";
    ASSERT_NE(outcome, ChildOutcome::NotPossible) << "cannot limit the file size";
    const std::string now = ReadBytes(path);
    const bool written = row.New.size() <= static_cast<std::size_t>(row.Limit) &&
                         kOld.size() <= static_cast<std::size_t>(row.Limit);
    EXPECT_EQ(now, written ? row.New : kOld) << NameOf(row.How) << ", limit " << row.Limit;
    EXPECT_EQ(outcome, written ? ChildOutcome::True : ChildOutcome::False);
    EXPECT_EQ(folder.Entries(), EntriesOf(row.How));
  }
}

// An old file too large to hold in memory (here sparse) is not written over
// in place: the save fails and the file stays as it was.
TEST(SafeWriteFaults, AnOldFileTooLargeToPutBackIsNotWrittenOverInPlace) {
  TempFolder folder;
  const std::string path = MakeOld(folder, Way::InPlace);
  fs::resize_file(path, kInPlaceOldLimit + 1);
  const SafeWriteResult result = SafeWrite(path, "1\n2\n3\n", kBlankPad);
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.Errno, EFBIG) << result.Reason;
  EXPECT_EQ(fs::file_size(path), kInPlaceOldLimit + 1);
  std::ifstream in(path, std::ios::binary);
  std::string head(kOld.size(), '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  EXPECT_EQ(head, kOld);
  EXPECT_EQ(folder.Entries(), EntriesOf(Way::InPlace));
}

// What a kill may leave: the old file, the new, or (in place, between the
// write and the length change) the new content padded with blanks to the old
// length.
enum class Left { Old, New, Padded, Other };

Left WhatIsLeft(const std::string& now, const std::string& fresh) {
  if (now == kOld) return Left::Old;
  if (now == fresh) return Left::New;
  if (fresh.size() < kOld.size() && now == fresh + std::string(kOld.size() - fresh.size(), ' '))
    return Left::Padded;
  return Left::Other;
}

TEST(SafeWriteFaults, AKillAtAnyPointLeavesTheOldFileOrTheNewOne) {
  struct Row {
    Way How;
    std::string New;
  };
  const Row rows[] = {{Way::Replace, "1\n2\n100000\n0123456789\n"},
                      {Way::Replace, "\n\n\n"},
                      {Way::InPlace, "1\n2\n100000\n0123456789\n"},
                      {Way::InPlace, "\n\n\n"}};
  for (const Row& row : rows) {
    int kill_points = 0;
    int padded = 0;
    for (int syscall = 1;; ++syscall) {
      TempFolder folder;
      const std::string path = MakeOld(folder, row.How);
      const KillOutcome outcome =
          test::RunKilledAtSyscall(syscall, [&] { SafeWrite(path, row.New, kBlankPad); });
      if (outcome == KillOutcome::NotPossible) GTEST_SKIP() << "cannot trace a child here";
      const Left left = WhatIsLeft(ReadBytes(path), row.New);
      ASSERT_NE(left, Left::Other)
          << NameOf(row.How) << ", killed at call " << syscall << ": " << ReadBytes(path);
      if (row.How == Way::InPlace) {
        EXPECT_EQ(ReadBytes(folder.File("link.tax")), ReadBytes(path)) << "the link was split";
      }
      if (left == Left::Padded) ++padded;
      // The next save finishes the work and clears any stray.
      ASSERT_TRUE(SafeWrite(path, row.New, kBlankPad).Ok);
      EXPECT_EQ(ReadBytes(path), row.New);
      EXPECT_EQ(folder.Entries(), EntriesOf(row.How)) << "killed at call " << syscall;
      if (outcome == KillOutcome::Finished) break;
      ++kill_points;
    }
    EXPECT_GT(kill_points, 5) << "the save made too few calls to be killed in it";
    // The one window of the in-place path: after the write, before the length.
    const bool window = row.How == Way::InPlace && row.New.size() < kOld.size();
    EXPECT_EQ(padded, window ? 1 : 0) << NameOf(row.How);
  }
}

// On a file system without a free block: a save that needs one fails and
// keeps the old file; one that does not (in place, not longer) succeeds.
TEST(SafeWriteFaults, AFullFileSystemLeavesTheOldFileOrTheWholeNewOne) {
  struct Row {
    Way How;
    std::string New;
    bool Fits;
  };
  const std::string big(5000, '7');  // past the old file's one block
  const Row rows[] = {{Way::Replace, big, false},
                      {Way::InPlace, big, false},
                      {Way::Replace, "1\n2\n3\n", false},  // a new file needs a block too
                      {Way::InPlace, "1\n2\n3\n", true}};
  for (const Row& row : rows) {
    TempFolder folder;
    const fs::path mount_point = folder.Path() / "small";
    fs::create_directory(mount_point);
    const ChildOutcome outcome = test::RunInFullFileSystem(
        mount_point,
        [&] {
          WriteBytes((mount_point / "case.tax").string(), kOld);
          if (row.How == Way::InPlace)
            fs::create_hard_link(mount_point / "case.tax", mount_point / "link.tax");
        },
        [&] {
          const std::string path = (mount_point / "case.tax").string();
          const SafeWriteResult result = SafeWrite(path, row.New);
          const std::string now = ReadBytes(path);
          std::vector<std::string> entries;
          for (const auto& entry : fs::directory_iterator(mount_point))
            entries.push_back(entry.path().filename());
          const bool as_expected = result.Ok == row.Fits && now == (row.Fits ? row.New : kOld) &&
                                   entries.size() == EntriesOf(row.How).size() + 1;  // + the filler
          if (!as_expected)
            std::fprintf(stderr, "%s: ok %d (%s), %zu bytes, %zu entries\n", NameOf(row.How),
                         result.Ok, result.Reason.c_str(), now.size(), entries.size());
          return as_expected;
        });
    if (outcome == ChildOutcome::NotPossible)
      GTEST_SKIP() << "no private mount namespace here to mount a small file system";
    EXPECT_EQ(outcome, ChildOutcome::True) << NameOf(row.How) << ", " << row.New.size() << " bytes";
  }
}

}  // namespace
}  // namespace kavrel
