// kavrel-calc and its picture: the toolkit is loaded only for --png, and a
// picture that cannot be written leaves what was there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace kavrel {
namespace {

using test::ProgramResult;
using test::RunProgram;
using test::TempFolder;

// Reads one line from `fd`, byte by byte (the program answers one line).
std::string ReadLine(int fd) {
  std::string line;
  char c = 0;
  while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

// The memory map of a running --batch, taken after it has answered a line:
// by then it has loaded all it loads.
TEST(CalcPicture, BatchMapsNoQtLibrary) {
  int to_calc[2], from_calc[2];
  ASSERT_EQ(::pipe(to_calc), 0);
  ASSERT_EQ(::pipe(from_calc), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_calc[0], 0);
  posix_spawn_file_actions_adddup2(&actions, from_calc[1], 1);
  posix_spawn_file_actions_addclose(&actions, to_calc[1]);
  posix_spawn_file_actions_addclose(&actions, from_calc[0]);
  std::string program = KAVREL_CALC_PATH, batch = "--batch";
  char* argv[] = {program.data(), batch.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(to_calc[0]);
  ::close(from_calc[1]);

  ASSERT_EQ(::write(to_calc[1], "1 2 100000\n", 11), 11);
  EXPECT_EQ(ReadLine(from_calc[0]), "100000 76500 23500 11750 1412 5875 588 2588 1294 1294");
  std::ifstream maps_file("/proc/" + std::to_string(pid) + "/maps");
  const std::string maps{std::istreambuf_iterator<char>(maps_file),
                         std::istreambuf_iterator<char>()};
  ::close(to_calc[1]);
  ::close(from_calc[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  ASSERT_NE(maps.find("libc.so"), std::string::npos) << maps;  // the map was read
  EXPECT_EQ(maps.find("libQt"), std::string::npos) << maps;
}

// Only a regular file is replaced: a FIFO (which no one reads, so opening it
// for writing would hang) and a folder stay as they are.
TEST(CalcPicture, OnlyRegularFilesAreReplaced) {
  const TempFolder folder;
  const std::string fifo = folder.File("fifo.png"), sub = folder.File("folder.png");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
  for (const std::string& path : {fifo, sub}) {
    const ProgramResult result = RunProgram(KAVREL_CALC_PATH, {"--png", path, "1", "2", "100000"});
    EXPECT_EQ(result.Status, 2) << path;
    EXPECT_TRUE(result.Err.starts_with("kavrel-calc: cannot write " + path)) << result.Err;
  }
  struct stat info {};
  ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  ASSERT_EQ(::lstat(sub.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"fifo.png", "folder.png"}));
}

// The calculator finds its picture program from its own folder, wherever the
// two are installed together; without it the table is still printed and the
// run ends with status 2 and the reason.
TEST(CalcPicture, ThePictureProgramIsFoundBesideTheCalculator) {
  namespace fs = std::filesystem;
  const TempFolder prefix;
  fs::create_directories(prefix.Path() / "bin");
  const fs::path calc = prefix.Path() / "bin" / "kavrel-calc";
  fs::copy_file(KAVREL_CALC_PATH, calc);
  const std::string picture = prefix.File("case.png");

  const ProgramResult missing = RunProgram(calc, {"--png", picture, "1", "2", "100000"});
  EXPECT_EQ(missing.Status, 2);
  EXPECT_NE(missing.Out.find("1294"), std::string::npos);
  EXPECT_TRUE(
      missing.Err.starts_with("kavrel-calc: cannot start the picture program " +
                              (prefix.Path() / "bin/../libexec/kavrel/kavrel-picture").string()))
      << missing.Err;
  EXPECT_FALSE(fs::exists(picture));

  fs::create_directories(prefix.Path() / "libexec" / "kavrel");
  fs::copy_file(KAVREL_PICTURE_PATH, prefix.Path() / "libexec" / "kavrel" / "kavrel-picture");
  const ProgramResult found = RunProgram(calc, {"--png", picture, "1", "2", "100000"});
  EXPECT_EQ(found.Status, 0) << found.Err;
  EXPECT_TRUE(test::ReadBytes(picture).starts_with("\x89PNG\r\n\x1a\n"));
}

// A picture program that writes part of a picture and fails, or that
// writes without end: nothing is saved and the run fails, also when the
// calculator was started with SIGCHLD ignored (which a program passes on to
// what it starts, and which would hide how the child ended); with the real
// picture program that start still gives the picture.
TEST(CalcPicture, AFailedPictureProgramIsNeverSaved) {
  namespace fs = std::filesystem;
  const TempFolder prefix;
  fs::create_directories(prefix.Path() / "bin");
  fs::create_directories(prefix.Path() / "libexec" / "kavrel");
  const fs::path calc = prefix.Path() / "bin" / "kavrel-calc";
  fs::copy_file(KAVREL_CALC_PATH, calc);
  const fs::path failing = prefix.Path() / "libexec" / "kavrel" / "kavrel-picture";
  const std::string picture = prefix.File("case.png");
  for (const char* script : {"printf '\\211PNG partial'\nexit 1", "exec cat /dev/zero"}) {
    test::WriteBytes(failing, std::string("#!/bin/sh\n") + script + "\n");
    fs::permissions(failing, fs::perms::owner_all);
    for (const bool ignored : {false, true}) {
      std::vector<std::string> arguments = {calc, "--png", picture, "1", "2", "100000"};
      if (ignored) arguments.insert(arguments.begin(), "--ignore-signal=CHLD");
      const ProgramResult result = RunProgram("/usr/bin/env", arguments);
      EXPECT_EQ(result.Status, 2) << script << ", SIGCHLD ignored " << ignored;
      EXPECT_NE(result.Err.find("drew no picture"), std::string::npos) << result.Err;
      EXPECT_FALSE(fs::exists(picture)) << script << ", SIGCHLD ignored " << ignored;
    }
  }
  const ProgramResult real = RunProgram("/usr/bin/env", {"--ignore-signal=CHLD", KAVREL_CALC_PATH,
                                                         "--png", picture, "1", "2", "100000"});
  EXPECT_EQ(real.Status, 0) << real.Err;
  EXPECT_TRUE(test::ReadBytes(picture).starts_with("\x89PNG\r\n\x1a\n"));
}

// Started with standard input, output or error closed, the calculator runs
// as with /dev/null there: nothing it opens (the picture's pipe, the file it
// saves) takes the closed descriptor.
TEST(CalcPicture, ClosedStandardDescriptorsReadAndWriteNothing) {
  const TempFolder folder;
  const std::string picture = folder.File("case.png");
  const struct {
    int closed;
    std::vector<std::string> arguments;
    const char* out;  // what standard output holds, when it is open
  } cases[] = {
      {0, {"--batch"}, ""},
      {1, {"1", "2", "100000"}, ""},
      {2, {"--png", picture, "1", "2", "100000"}, "1294"},
  };
  for (const auto& row : cases) {
    const ProgramResult result =
        test::RunProgramClosing(row.closed, KAVREL_CALC_PATH, row.arguments);
    EXPECT_EQ(result.Status, 0) << row.closed << ": " << result.Err;
    EXPECT_EQ(result.Err, "") << row.closed;
    EXPECT_NE(result.Out.find(row.out), std::string::npos) << row.closed << ": " << result.Out;
  }
  const std::string png = test::ReadBytes(picture);
  EXPECT_TRUE(png.starts_with("\x89PNG\r\n\x1a\n"));
  EXPECT_TRUE(png.ends_with(std::string("IEND\xae\x42\x60\x82", 8)));
}

// A full file system: the old picture stays whole and nothing is left
// beside it.
TEST(CalcPicture, FullDiskLeavesTheOldPicture) {
  const TempFolder folder;
  const std::filesystem::path mount_point = folder.Path() / "small";
  std::filesystem::create_directory(mount_point);
  const std::string path = (mount_point / "case.png").string();
  const test::ChildOutcome outcome = test::RunInFullFileSystem(
      mount_point, [&] { test::WriteBytes(path, "the old picture"); },
      [&] {
        const ProgramResult result =
            RunProgram(KAVREL_CALC_PATH, {"--png", path, "1", "2", "100000"});
        const bool failed = result.Status == 2 &&
                            result.Err.starts_with("kavrel-calc: cannot write " + path + ": ");
        const bool old_kept = test::ReadBytes(path) == "the old picture";
        std::error_code error;
        const bool no_leftovers =
            std::distance(std::filesystem::directory_iterator(mount_point, error),
                          std::filesystem::directory_iterator()) == 2;
        if (!failed || !old_kept || !no_leftovers)
          std::fprintf(stderr, "status %d (%s), old picture kept %d, nothing left beside it %d\n",
                       result.Status, result.Err.c_str(), old_kept, no_leftovers);
        return failed && old_kept && no_leftovers;
      });
  if (outcome == test::ChildOutcome::NotPossible)
    GTEST_SKIP() << "no file system can be mounted here (a mount namespace of the test's own)";
  EXPECT_EQ(outcome, test::ChildOutcome::True);
}

}  // namespace
}  // namespace kavrel
