// The checked writer on real files: the bytes it writes, what it refuses
// without touching it, links, names that are bytes, and the strays of writers
// that were killed.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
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
using test::StateOf;
using test::StateOfFolder;
using test::TempFolder;
using test::WriteBytes;

TEST(SafeWrite, CreatesAndReplacesWithExactlyTheBytes) {
  TempFolder folder;
  const std::string path = folder.File("case.tax");
  const mode_t umask_before = umask(022);
  for (const std::string& bytes :
       {kNew, std::string(), std::string("a\0b\n", 4), std::string(300000, 'x'), kOld}) {
    const SafeWriteResult result = SafeWrite(path, bytes);
    ASSERT_TRUE(result.Ok) << result.Reason;
    EXPECT_EQ(ReadBytes(path), bytes);
  }
  umask(umask_before);
  EXPECT_EQ(StateOf(path).Mode, 0644u) << "a new file has 0666 less the umask";
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"case.tax"});
}

// A thing the writer must refuse: made in the folder, the path to write.
struct Refusal {
  const char* Name;
  std::function<std::optional<std::string>(const TempFolder&)> Make;  // nothing: not possible here
  int Errno;
};

std::optional<std::string> MakeFile(const TempFolder& folder, mode_t mode) {
  const std::string path = folder.File("case.tax");
  WriteBytes(path, kOld);
  if (chmod(path.c_str(), mode) != 0) return std::nullopt;
  return path;
}

std::optional<std::string> MakeSocket(const TempFolder& folder) {
  const std::string path = folder.File("socket.tax");
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return std::nullopt;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return bound ? std::optional<std::string>(path) : std::nullopt;
}

std::optional<std::string> MakeFifo(const TempFolder& folder, const char* name) {
  const std::string path = folder.File(name);
  return mkfifo(path.c_str(), 0666) == 0 ? std::optional<std::string>(path) : std::nullopt;
}

const Refusal kRefusals[] = {
    {"Folder",
     [](const TempFolder& f) {
       fs::create_directory(f.Path() / "case.tax");
       return std::optional<std::string>(f.File("case.tax"));
     },
     EISDIR},
    {"NameEndingInASlash", [](const TempFolder& f) { return std::optional(f.File("new/")); },
     EISDIR},
    {"Fifo", [](const TempFolder& f) { return MakeFifo(f, "pipe.tax"); }, EINVAL},
    {"LinkToAFifo",
     [](const TempFolder& f) -> std::optional<std::string> {
       if (!MakeFifo(f, "pipe.tax") || symlink("pipe.tax", f.File("link.tax").c_str()) != 0)
         return std::nullopt;
       return f.File("link.tax");
     },
     EINVAL},
    {"Socket", MakeSocket, EINVAL},
    {"CharacterDevice",  // the numbers of the device that is always full
     [](const TempFolder& f) -> std::optional<std::string> {
       const std::string path = f.File("full.tax");
       if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) return std::nullopt;
       return path;
     },
     EINVAL},
    // Read-only for root as well: a mode without write bits.
    {"ReadOnlyFile", [](const TempFolder& f) { return MakeFile(f, 0444); }, EACCES},
    {"FileWithoutAnyBits", [](const TempFolder& f) { return MakeFile(f, 0); }, EACCES},
    {"MissingFolder", [](const TempFolder& f) { return std::optional(f.File("gone/case.tax")); },
     ENOENT},
    {"FileAsAFolder",
     [](const TempFolder& f) -> std::optional<std::string> {
       if (!MakeFile(f, 0644)) return std::nullopt;
       return f.File("case.tax/inner.tax");
     },
     ENOTDIR},
    {"EmptyPath", [](const TempFolder&) { return std::optional<std::string>(""); }, EINVAL},
    {"NulInThePath",
     [](const TempFolder& f) { return std::optional(f.File("case.tax") + std::string(1, '\0')); },
     EINVAL},
};

class SafeWriteRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(SafeWriteRefusal, LeavesEverythingAsItWas) {
  TempFolder folder;
  const std::optional<std::string> path = GetParam().Make(folder);
  if (!path) GTEST_SKIP() << "cannot make this kind of file here";
  const auto before = StateOfFolder(folder.Path());
  alarm(30);  // watchdog: opening a FIFO for writing would wait for a reader
  const SafeWriteResult result = SafeWrite(*path, kNew);
  alarm(0);
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.Errno, GetParam().Errno) << result.Reason;
  EXPECT_FALSE(result.Reason.empty());
  EXPECT_EQ(StateOfFolder(folder.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(Targets, SafeWriteRefusal, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<Refusal>& row) {
                           return std::string(row.param.Name);
                         });

TEST(SafeWrite, WritesTheFileALinkNamesAndKeepsTheLink) {
  TempFolder folder;
  fs::create_directory(folder.Path() / "sub");
  WriteBytes(folder.File("real.tax"), kOld);
  ASSERT_EQ(symlink("real.tax", folder.File("alias.tax").c_str()), 0);
  ASSERT_EQ(symlink("../alias.tax", folder.File("sub/chain.tax").c_str()), 0);
  ASSERT_EQ(symlink("made.tax", folder.File("dangling.tax").c_str()), 0);

  ASSERT_TRUE(SafeWrite(folder.File("sub/chain.tax"), kNew).Ok);
  EXPECT_EQ(ReadBytes(folder.File("real.tax")), kNew);
  EXPECT_TRUE(fs::is_symlink(folder.File("alias.tax")));
  EXPECT_TRUE(fs::is_symlink(folder.File("sub/chain.tax")));
  ASSERT_TRUE(SafeWrite(folder.File("dangling.tax"), kNew).Ok);
  EXPECT_EQ(ReadBytes(folder.File("made.tax")), kNew);
  EXPECT_TRUE(fs::is_symlink(folder.File("dangling.tax")));
  EXPECT_EQ(folder.Entries(),
            (std::vector<std::string>{"alias.tax", "dangling.tax", "made.tax", "real.tax", "sub"}));
}

// Links are followed as the kernel's protected-symlinks rule allows, whatever
// the machine sets: in a sticky folder that everyone may write, only a link
// of the saver or of the folder's owner; at the end of the path or on the way.
TEST(SafeWrite, ALinkInASharedFolderIsFollowedOnlyIfTheSaverOrTheFolderOwnerMadeIt) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give links to other users";
  constexpr uid_t kStranger = test::kNobody - 1;
  struct Row {
    const char* Name;
    mode_t FolderMode;
    uid_t FolderOwner;
    uid_t LinkOwner;
    bool Followed;
  };
  const Row rows[] = {
      {"another user's link, sticky folder open to all", 01777, 0, kStranger, false},
      {"the saver's own link", 01777, kStranger, 0, true},
      {"the folder owner's link", 01777, kStranger, kStranger, true},
      {"another user's link, folder not sticky", 0777, 0, kStranger, true},
      {"another user's link, sticky folder of a group", 01770, 0, kStranger, true},
  };
  for (const Row& row : rows) {
    for (const bool on_the_way : {false, true}) {
      TempFolder folder;
      fs::create_directory(folder.Path() / "real");
      WriteBytes(folder.File("real/case.tax"), kOld);
      const fs::path shared = folder.Path() / "shared";
      fs::create_directory(shared);
      // shared/case.tax -> ../real/case.tax, or shared/real -> ../real
      const std::string link = (shared / (on_the_way ? "real" : "case.tax")).string();
      ASSERT_EQ(symlink(on_the_way ? "../real" : "../real/case.tax", link.c_str()), 0);
      ASSERT_EQ(lchown(link.c_str(), row.LinkOwner, row.LinkOwner), 0);
      ASSERT_EQ(chown(shared.c_str(), row.FolderOwner, 0), 0);
      ASSERT_EQ(chmod(shared.c_str(), row.FolderMode), 0);
      const std::string path = (shared / (on_the_way ? "real/case.tax" : "case.tax")).string();

      const SafeWriteResult result = SafeWrite(path, kNew);
      EXPECT_EQ(result.Ok, row.Followed) << row.Name << ": " << result.Reason;
      if (!row.Followed) {
        EXPECT_EQ(result.Errno, EACCES) << row.Name;
      }
      EXPECT_EQ(ReadBytes(folder.File("real/case.tax")), row.Followed ? kNew : kOld) << row.Name;
      EXPECT_TRUE(fs::is_symlink(link));
      EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"real", "shared"}));
    }
  }
}

// A descriptor's link in /proc is written only where its text names the
// very file the kernel reaches through it: a deleted file is refused, and no
// file named like it ("case.tax (deleted)") is made.
TEST(SafeWrite, ADescriptorsLinkToADeletedFileIsRefused) {
  TempFolder folder;
  const std::string path = folder.File("case.tax");
  WriteBytes(path, kOld);
  const int open_file = open(path.c_str(), O_RDONLY);
  ASSERT_GE(open_file, 0);
  const std::string by_descriptor = "/proc/self/fd/" + std::to_string(open_file);
  if (!fs::exists(by_descriptor)) GTEST_SKIP() << "no /proc here";
  const SafeWriteResult kept = SafeWrite(by_descriptor, kNew);
  EXPECT_TRUE(kept.Ok) << kept.Reason;
  EXPECT_EQ(ReadBytes(path), kNew);

  fs::remove(path);
  const SafeWriteResult gone = SafeWrite(by_descriptor, kOld);
  close(open_file);
  EXPECT_FALSE(gone.Ok);
  EXPECT_EQ(gone.Errno, ENOENT) << gone.Reason;
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{});
}

// A program that runs cannot be opened for writing, but is still replaced.
TEST(SafeWrite, ReplacesAProgramThatRuns) {
  if (test::ChildrenCannotRun()) GTEST_SKIP() << "no child process runs under the emulator";
  TempFolder folder;
  const std::string path = folder.File("program");
  fs::copy_file("/bin/sleep", path);
  const pid_t running = fork();
  if (running == 0) {
    execl(path.c_str(), "program", "30", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(running, 0);
  // Wait until it runs: then the kernel refuses to open it for writing.
  for (int tries = 0; tries < 1000; ++tries) {
    const int writable = open(path.c_str(), O_WRONLY);
    if (writable < 0) break;
    close(writable);
    usleep(1000);
  }
  const bool runs =
      access(path.c_str(), F_OK) == 0 && open(path.c_str(), O_WRONLY) < 0 && errno == ETXTBSY;
  const SafeWriteResult result = SafeWrite(path, kNew);
  kill(running, SIGKILL);
  waitpid(running, nullptr, 0);
  if (!runs) GTEST_SKIP() << "cannot run a program from the temporary folder";
  EXPECT_TRUE(result.Ok) << result.Reason;
  EXPECT_TRUE(ReadBytes(path) == kNew) << "the program is still there";
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"program"});
}

TEST(SafeWrite, APathIsBytesNeverDecoded) {
  TempFolder folder;
  // "sj" and 相 in Shift-JIS, then ".tax": not UTF-8.
  const std::string name = "sj\x91\x8a.tax";
  const std::string path = folder.Path().string() + "/" + name;
  ASSERT_TRUE(SafeWrite(path, kOld).Ok);
  ASSERT_TRUE(SafeWrite(path, kNew).Ok);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{name});
  EXPECT_EQ(ReadBytes(path), kNew);
}

TEST(SafeWrite, ARelativePathIsInTheCurrentFolder) {
  TempFolder folder;
  const fs::path before = fs::current_path();
  fs::current_path(folder.Path());
  const SafeWriteResult result = SafeWrite("here.tax", kNew);
  fs::current_path(before);
  ASSERT_TRUE(result.Ok) << result.Reason;
  EXPECT_EQ(ReadBytes(folder.File("here.tax")), kNew);
}

// Only a provable temporary file of ours is removed: a file of the stray name
// for the target, one link, our marker (set before it had a name) with this
// saver's id, our owner, no live writer's lock. Anything else stays, whatever
// its name.
TEST(SafeWrite, RemovesItsOwnDeadStraysAndNothingElse) {
  TempFolder folder;
  const std::string path = folder.File("case.tax");
  WriteBytes(path, kOld);
  const std::string ours = std::to_string(geteuid());
  struct Row {
    const char* Name;
    std::optional<std::string> Marker;  // the marker's value, or none
    bool Removed;
  };
  const Row rows[] = {
      {".case.tax.save-k3x9q0", ours, true},  // a killed save's
      {".case.tax.save-000000", ours, true},
      {".case.tax.save-backup", std::nullopt, false},  // the user's own, of the same shape
      {".case.tax.save-2024q1", std::nullopt, false},
      {".case.tax.save-other0", std::to_string(geteuid() + 1), false},  // another saver's
      {".case.tax.save-live00", ours, false},                           // locked below
      {".case.tax.save-linked", ours, false},                           // linked below
      {".other.tax.save-k3x9q0", ours, false},                          // not strays of case.tax
      {".case.tax.save-K3X9Q0", ours, false},
      {".case.tax.save-k3x9q01", ours, false},
      {"case.tax.save-k3x9q0", ours, false},
      {".case.tax.save-k3x9", ours, false},
  };
  std::vector<std::string> expected = {"case.tax", ".case.tax.save-dir000", "linked.keep"};
  for (const Row& row : rows) {
    WriteBytes(folder.File(row.Name), kNew);
    if (row.Marker &&
        !test::SetAttribute(folder.File(row.Name), "user.kavrel.unsaved", *row.Marker))
      GTEST_SKIP() << "no user attributes here: nothing is ever taken for a stray";
    if (!row.Removed) expected.push_back(row.Name);
  }
  fs::create_hard_link(folder.File(".case.tax.save-linked"), folder.File("linked.keep"));
  fs::create_directory(folder.Path() / ".case.tax.save-dir000");
  // A save of case.tax that is still writing holds its lock.
  const int live = open(folder.File(".case.tax.save-live00").c_str(), O_RDONLY);
  ASSERT_GE(live, 0);
  ASSERT_EQ(flock(live, LOCK_EX), 0);
  // Root's temporary files of case.tax get its owner (root): nobody's stays.
  if (geteuid() == 0) {
    WriteBytes(folder.File(".case.tax.save-nobody"), kNew);
    ASSERT_TRUE(
        test::SetAttribute(folder.File(".case.tax.save-nobody"), "user.kavrel.unsaved", ours));
    ASSERT_EQ(chown(folder.File(".case.tax.save-nobody").c_str(), test::kNobody, test::kNobody), 0);
    expected.push_back(".case.tax.save-nobody");
  }

  ASSERT_TRUE(SafeWrite(path, kNew).Ok);
  close(live);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.Entries(), expected);
  EXPECT_EQ(ReadBytes(path), kNew);
  EXPECT_EQ(ReadBytes(folder.File(".case.tax.save-backup")), kNew);
}

}  // namespace
}  // namespace kavrel
