// Saves of one file at the same time, by processes of their own: they are
// serialized by a lock on the file itself, so the file ends with one whole
// content, never a mix; a save that cannot get the lock in time fails and
// leaves the file.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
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
using test::kNew;
using test::kOld;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

constexpr int kSavedOk = 0;
constexpr int kSaveBusy = 3;

// Starts a child that saves `bytes` at `path` once `go` (a pipe's read end)
// gives a byte; it exits kSavedOk, kSaveBusy (the lock's wait ran out) or 1.
pid_t StartSave(const std::string& path, const std::string& bytes, int go,
                const SafeWriteOptions& options = {}) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  char byte = 0;
  if (go >= 0 && read(go, &byte, 1) != 1) _exit(1);
  const SafeWriteResult result = SafeWrite(path, bytes, options);
  _exit(result.Ok ? kSavedOk : result.Errno == EWOULDBLOCK ? kSaveBusy : 1);
}

int ExitOf(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void Pause(long milliseconds) {
  const timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1'000'000};
  nanosleep(&pause, nullptr);
}

// Two contents of different lengths that no mix of them equals: a shorter
// one written over a longer one leaves the tail, a longer one cut short
// by the other's length change loses its own.
std::string Content(char fill, std::size_t size) { return std::string(size, fill) + "\n"; }

// Rounds of two racing saves: a few in the default suite, many under the
// soak label (KAVREL_SAVE_RACE_ROUNDS).
int Rounds() {
  const char* rounds = std::getenv("KAVREL_SAVE_RACE_ROUNDS");
  return rounds != nullptr ? std::atoi(rounds) : 40;
}

TEST(SafeWriteConcurrency, TwoSavesAtOnceEndWithOneWholeContent) {
  if (test::ChildrenCannotRun()) GTEST_SKIP() << "no child process runs under the emulator";
  const std::string first = Content('a', 300000);
  const std::string second = Content('b', 200000);
  struct Row {
    bool HardLinked;  // in place, or by replace
    SafeWriteOptions Options;
  };
  const Row rows[] = {{true, {}}, {true, {' '}}, {false, {}}};  // blanks: as case files
  for (const Row& row : rows) {
    const bool hard_linked = row.HardLinked;
    int mixed = 0;
    for (int round = 0; round < Rounds(); ++round) {
      TempFolder folder;
      const std::string path = folder.File("case.tax");
      WriteBytes(path, Content('o', 250000));
      if (hard_linked) fs::create_hard_link(path, folder.File("link.tax"));
      int go[2];
      ASSERT_EQ(pipe(go), 0);
      const pid_t one = StartSave(path, first, go[0], row.Options);
      const pid_t two = StartSave(path, second, go[0], row.Options);
      close(go[0]);
      EXPECT_EQ(write(go[1], "gg", 2), 2);
      close(go[1]);
      const int one_exit = ExitOf(one);
      const int two_exit = ExitOf(two);
      ASSERT_TRUE(one_exit == kSavedOk || one_exit == kSaveBusy) << one_exit;
      ASSERT_TRUE(two_exit == kSavedOk || two_exit == kSaveBusy) << two_exit;
      const std::string now = ReadBytes(path);
      if (now != first && now != second) ++mixed;
      if (hard_linked) {
        EXPECT_EQ(ReadBytes(folder.File("link.tax")), now) << "the link was split";
      }
      EXPECT_EQ(folder.Entries().size(), hard_linked ? 2u : 1u) << "a stray left";
    }
    EXPECT_EQ(mixed, 0) << (hard_linked ? "in place" : "by replace") << ", of " << Rounds();
  }
}

// A save that waits for the lock writes the file that the name has once
// the lock is free, not the one it waited on: here another save replaced
// the file meanwhile.
TEST(SafeWriteConcurrency, AWaitingSaveWritesTheFileTheNameHasOnceTheLockIsFree) {
  if (test::ChildrenCannotRun()) GTEST_SKIP() << "no child process runs under the emulator";
  TempFolder folder;
  const std::string path = folder.File("case.tax");
  WriteBytes(path, kOld);
  const int held = open(path.c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  const pid_t saver = StartSave(path, kNew, -1);
  Pause(300);  // the saver now waits for the lock
  WriteBytes(folder.File("other.tax"), "0\n0\n55\n");
  fs::rename(folder.File("other.tax"), path);
  close(held);
  EXPECT_EQ(ExitOf(saver), kSavedOk);
  EXPECT_EQ(ReadBytes(path), kNew);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"case.tax"});
}

TEST(SafeWriteConcurrency, ASaveThatCannotGetTheLockInTimeFailsAndLeavesTheFile) {
  TempFolder folder;
  const std::string path = folder.File("case.tax");
  WriteBytes(path, kOld);
  fs::create_hard_link(path, folder.File("link.tax"));
  const int held = open(path.c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);  // another save that does not end
  const SafeWriteResult result = SafeWrite(path, kNew);
  close(held);
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.Errno, EWOULDBLOCK) << result.Reason;
  EXPECT_EQ(ReadBytes(path), kOld);
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"case.tax", "link.tax"}));
}

}  // namespace
}  // namespace kavrel
