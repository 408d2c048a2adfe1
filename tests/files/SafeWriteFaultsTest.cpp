// Saves that fail or are cut short: under a file-size limit, killed at every
// system call, on a full file system, on file systems without locks or
// unnamed files, on a disk that fails. Each ends with the whole old content
// or the whole new content, and leaves no stray behind.
#include <fcntl.h>
#include <sys/syscall.h>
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
using test::FailingCall;
using test::KillOutcome;
using test::kNew;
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

// Calls that fail as on a file system or disk that lacks them.
const FailingCall kNoLocks{SYS_flock, ENOLCK};
const FailingCall kNoUnnamedFiles{SYS_openat, EOPNOTSUPP, 2, O_TMPFILE, O_TMPFILE};
const FailingCall kNoUserAttributes{SYS_fsetxattr, EOPNOTSUPP};
const FailingCall kSyncFails{SYS_fsync, EIO};

// Without locks, unnamed files or user attributes (a home over NFS without
// its lock daemon has neither of the first two), saves still succeed one
// after another and leave nothing behind; a temporary file that fails is
// removed at once.
TEST(SafeWriteFaults, AFileSystemWithoutLocksOrUnnamedFilesStillSavesAndLeavesNothing) {
  struct Row {
    const char* Name;
    std::vector<FailingCall> Failing;
    bool Saves;
  };
  const Row rows[] = {
      {"no locks", {kNoLocks}, true},
      {"no unnamed files", {kNoUnnamedFiles}, true},
      {"neither", {kNoLocks, kNoUnnamedFiles}, true},
      {"no user attributes", {kNoUserAttributes}, true},
      {"neither, and the disk fails the sync", {kNoLocks, kNoUnnamedFiles, kSyncFails}, false},
  };
  const std::string contents[] = {kNew, kOld, "1\n2\n100000\n0123456789\n"};
  for (const Row& row : rows) {
    for (const Way how : {Way::Replace, Way::InPlace}) {
      TempFolder folder;
      const std::string path = MakeOld(folder, how);
      const ChildOutcome outcome = test::RunWithFailingCalls(row.Failing, [&] {
        for (const std::string& bytes : contents) {
          const SafeWriteResult result = SafeWrite(path, bytes);
          if (result.Ok != row.Saves) {
            std::fprintf(stderr, "%s, %s: %s\n", row.Name, NameOf(how), result.Reason.c_str());
            return false;
          }
        }
        return true;
      });
      if (outcome == ChildOutcome::NotPossible) GTEST_SKIP() << "no seccomp filter here";
      EXPECT_EQ(outcome, ChildOutcome::True) << row.Name << ", " << NameOf(how);
      EXPECT_EQ(ReadBytes(path), row.Saves ? contents[2] : kOld) << row.Name << ", " << NameOf(how);
      EXPECT_EQ(folder.Entries(), EntriesOf(how)) << row.Name << ", " << NameOf(how);
    }
  }
}

// A write in place that fails once bytes of the new content are in the file
// puts the old bytes back: the disk fails the sync or the length change after
// the write, or (where no space can be reserved) runs full midway through it.
TEST(SafeWriteFaults, AWriteInPlaceThatFailsPutsTheOldBytesBack) {
  const std::string longer = "1\n2\n100000\n0123456789\n";
#ifdef SYS_ftruncate64
  const FailingCall length_fails{SYS_ftruncate64, EIO};
#else
  const FailingCall length_fails{SYS_ftruncate, EIO};
#endif
  const FailingCall write_fails{SYS_pwrite64, EIO, 2, 0xFFFFFFFF,
                                static_cast<std::uint32_t>(longer.size())};
  struct Row {
    const char* Name;
    std::vector<FailingCall> Failing;
    std::string New;
    bool FullDisk;
  };
  const Row rows[] = {
      {"the sync after the write fails", {kSyncFails}, kNew, false},
      {"the length change after the write fails", {length_fails}, kNew, false},
      {"the write of the new bytes fails", {write_fails}, longer, false},
      {"the disk runs full midway", {{SYS_fallocate, EOPNOTSUPP}}, std::string(5000, '7'), true},
  };
  for (const Row& row : rows) {
    TempFolder folder;
    const fs::path where = row.FullDisk ? folder.Path() / "small" : folder.Path();
    const auto prepare = [&] {
      WriteBytes((where / "case.tax").string(), kOld);
      fs::create_hard_link(where / "case.tax", where / "link.tax");
    };
    const auto save = [&] {
      const SafeWriteResult result = SafeWrite((where / "case.tax").string(), row.New);
      const std::string now = ReadBytes((where / "case.tax").string());
      if (result.Ok || now != kOld || ReadBytes((where / "link.tax").string()) != kOld) {
        std::fprintf(stderr, "%s: ok %d (%s), %zu bytes\n", row.Name, result.Ok,
                     result.Reason.c_str(), now.size());
        return false;
      }
      return true;
    };
    ChildOutcome outcome = ChildOutcome::NotPossible;
    if (row.FullDisk) {
      fs::create_directory(where);
      outcome = test::RunInFullFileSystem(where, prepare, save, row.Failing);
    } else {
      prepare();
      outcome = test::RunWithFailingCalls(row.Failing, save);
    }
    if (outcome == ChildOutcome::NotPossible && test::ChildrenCannotRun())
      GTEST_SKIP() << "no child process runs under the emulator";
    if (outcome == ChildOutcome::NotPossible) {
      std::printf("skipped here: %s (no seccomp filter or no mount)\n", row.Name);
      continue;
    }
    EXPECT_EQ(outcome, ChildOutcome::True) << row.Name;
  }
}

}  // namespace
}  // namespace kavrel
