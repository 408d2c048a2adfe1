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
#include <stdexcept>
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

// The calculator installed in a prefix of its own beside a picture program
// that a test writes (a shell script), and a real picture to hand out.
class PictureProgramFixture {
 public:
  PictureProgramFixture() {
    namespace fs = std::filesystem;
    fs::create_directories(prefix_.Path() / "bin");
    fs::create_directories(prefix_.Path() / "libexec" / "kavrel");
    fs::copy_file(KAVREL_CALC_PATH, Calc());
    const ProgramResult real = RunProgram(KAVREL_PICTURE_PATH, {"1", "2", "100000"});
    if (real.Status != 0) throw std::runtime_error("the picture program fails: " + real.Err);
    RealPng = real.Out;
    test::WriteBytes(File("real.png"), RealPng);
  }

  std::string Calc() const { return File("bin/kavrel-calc"); }
  std::string File(const std::string& name) const { return prefix_.File(name); }

  // Makes `script` (shell; "$REAL" names the real picture) the picture
  // program.
  void Install(const std::string& script) const {
    const std::string program = File("libexec/kavrel/kavrel-picture");
    test::WriteBytes(program, "#!/bin/sh\nREAL='" + File("real.png") + "'\n" + script + "\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  }

  // Runs `kavrel-calc OPTION case.png 1 2 100000` (--png or --pdf) through
  // /usr/bin/env with `env_arguments` before the calculator.
  ProgramResult Run(std::vector<std::string> env_arguments = {},
                    const std::string& option = "--png") const {
    for (const std::string& argument : {Calc(), option, File("case.png"), std::string("1"),
                                        std::string("2"), std::string("100000")})
      env_arguments.push_back(argument);
    return RunProgram("/usr/bin/env", env_arguments);
  }

  std::string RealPng;

 private:
  TempFolder prefix_;
};

// Whether the process `pid` is gone (or a zombie that only waits to be
// reaped).
bool ProcessGone(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const std::size_t state = line.rfind(") ");
  return state != std::string::npos && line.compare(state + 2, 1, "Z") == 0;
}

// Picture programs that fail in every way we know: nothing is saved (the
// old picture stays), the run ends with status 2 and says why, also when
// the calculator was started with SIGCHLD ignored (which a program passes
// on to what it starts, and which would hide how the child ended). The
// real picture program, so started and with an empty environment (as cron
// gives, without a runtime folder), draws the picture and says nothing.
TEST(CalcPicture, AFailedPictureProgramIsNeverSaved) {
  const PictureProgramFixture fixture;
  const struct {
    const char* script;
    const char* reason;
  } cases[] = {
      {"printf '\\211PNG partial'\nexit 1", "drew no picture: it ended with status 1"},
      {"exec cat /dev/zero", "drew no picture: its output passes 16 MiB"},
      {"echo not a picture", "drew no picture: its output does not begin with the PNG signature"},
      {"head -c 3000 \"$REAL\"", "drew no picture: its output ends before the IEND chunk"},
      {"head -c -1 \"$REAL\"", "drew no picture: its output ends before the IEND chunk"},
      {"cat \"$REAL\" \"$REAL\"", "drew no picture: its output goes on past the IEND chunk"},
      {"head -c 8 \"$REAL\"; tail -c 12 \"$REAL\"",
       "drew no picture: its output does not begin with IHDR"},
      {"cat \"$REAL\"; kill -9 $$", "drew no picture: it was ended by signal 9"},
      // Its message, escaped, and only its first line.
      {"cat \"$REAL\"; printf 'no fonts\\033]0;T\\a\\nsecond line\\n' >&2; exit 3",
       "drew no picture: it ended with status 3 (it said \"no fonts\\x1B]0;T\\x07\")"},
  };
  for (const auto& row : cases) {
    fixture.Install(row.script);
    for (const bool ignored : {false, true}) {
      test::WriteBytes(fixture.File("case.png"), "the old picture");
      const ProgramResult result = fixture.Run(
          ignored ? std::vector<std::string>{"--ignore-signal=CHLD"} : std::vector<std::string>{});
      EXPECT_EQ(result.Status, 2) << row.script << ", SIGCHLD ignored " << ignored;
      EXPECT_EQ(result.Err, "kavrel-calc: the picture program " +
                                fixture.File("bin/../libexec/kavrel/kavrel-picture") + " " +
                                row.reason + "\n")
          << row.script << ", SIGCHLD ignored " << ignored;
      EXPECT_NE(result.Out.find("1294"), std::string::npos);  // the table is printed all the same
      EXPECT_EQ(test::ReadBytes(fixture.File("case.png")), "the old picture") << row.script;
    }
  }
  const ProgramResult real =
      RunProgram("/usr/bin/env", {"-i", "--ignore-signal=CHLD", KAVREL_CALC_PATH, "--png",
                                  fixture.File("case.png"), "1", "2", "100000"});
  EXPECT_EQ(real.Status, 0) << real.Err;
  EXPECT_EQ(real.Err, "");
  EXPECT_EQ(test::ReadBytes(fixture.File("case.png")), fixture.RealPng);
}

// The page of --pdf is saved only from its header to its trailer.
TEST(CalcPicture, AnUnfinishedPdfIsNeverSaved) {
  const PictureProgramFixture fixture;
  const struct {
    const char* script;
    const char* reason;  // empty: saved
  } cases[] = {
      {"echo not a page", "its output does not begin with the PDF header"},
      {"printf '%%PDF-1.4\\n1 0 obj\\n'", "its output does not end with the PDF trailer's %%EOF"},
      {"printf '%%PDF-1.4\\n%%%%EOF\\n\\n'",
       "its output does not end with the PDF trailer's %%EOF"},
      {"printf '%%PDF-1.4\\n%%%%EOF\\r\\n'", ""},
      {"printf '%%PDF-1.4\\n%%%%EOF'", ""},
  };
  for (const auto& row : cases) {
    fixture.Install(row.script);
    test::WriteBytes(fixture.File("case.png"), "the old page");
    const ProgramResult result = fixture.Run({}, "--pdf");
    const std::string reason = row.reason;
    EXPECT_EQ(result.Status, reason.empty() ? 0 : 2) << row.script;
    EXPECT_EQ(result.Err, reason.empty()
                              ? ""
                              : "kavrel-calc: the picture program " +
                                    fixture.File("bin/../libexec/kavrel/kavrel-picture") +
                                    " drew no picture: " + reason + "\n");
    EXPECT_EQ(test::ReadBytes(fixture.File("case.png")).starts_with("%PDF-"), reason.empty());
  }
}

// A picture program that never ends, and one that leaves a process behind
// that does not either: the calculator stops the first at the time limit,
// and ends the second's leftover as soon as the program itself has ended.
// Neither process outlives the run.
TEST(CalcPicture, APictureProgramCannotKeepTheCalculatorWaiting) {
  const PictureProgramFixture fixture;
  const std::string pid_file = fixture.File("leftover.pid");
  const struct {
    std::string script;
    int status;
  } cases[] = {
      {"sleep 100 & echo $! > '" + pid_file + "'\nexec sleep 100", 2},
      {"sleep 100 & echo $! > '" + pid_file + "'\ncat \"$REAL\"", 0},
  };
  for (const auto& row : cases) {
    fixture.Install(row.script);
    test::WriteBytes(fixture.File("case.png"), "the old picture");
    const ProgramResult result = fixture.Run();
    EXPECT_EQ(result.Status, row.status) << row.script << ": " << result.Err;
    if (row.status == 2) {
      EXPECT_TRUE(result.Err.ends_with(" drew no picture: it did not finish within 10 seconds\n"))
          << result.Err;
      EXPECT_EQ(test::ReadBytes(fixture.File("case.png")), "the old picture");
    } else {
      EXPECT_EQ(result.Err, "");
      EXPECT_EQ(test::ReadBytes(fixture.File("case.png")), fixture.RealPng);
    }
    std::string pid = test::ReadBytes(pid_file);
    pid.erase(pid.find_last_not_of('\n') + 1);
    for (int i = 0; i < 100 && !ProcessGone(pid); ++i) ::usleep(10000);  // until it is reaped
    EXPECT_TRUE(ProcessGone(pid)) << "the picture program's child " << pid << " still runs";
  }
}

// What the picture program is given: /dev/null and two pipes as its
// standard descriptors and no other, an environment of four variables (the
// shell adds PWD), none of the calculator's own but its time zone, and a
// runtime folder of mode 0700 that is gone after the run. What it says on
// standard error when it succeeds reaches no one.
TEST(CalcPicture, ThePictureProgramGetsOnlyWhatItNeeds) {
  const PictureProgramFixture fixture;
  const std::string report = fixture.File("report");
  std::filesystem::create_directory(fixture.File("tmp"));
  fixture.Install("env | sort > '" + report + "'\n" +
                  "for fd in 3 4 5 6 7 8 9; do\n"
                  "  [ -e /proc/$$/fd/$fd ] && echo \"fd $fd\" >> '" +
                  report + "'\n" +
                  "done\n"
                  "readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2 | sed 's/:.*//' >> '" +
                  report + "'\n" + "stat -c 'mode %a' \"$XDG_RUNTIME_DIR\" >> '" + report + "'\n" +
                  "echo 'QStandardPaths: chatter' >&2\n"
                  "cat \"$REAL\"");
  // Descriptors 5 and 9 open, without close-on-exec, and a full environment.
  const ProgramResult result = RunProgram(
      "/usr/bin/env", {"SECRET=1", "DISPLAY=:9", "QT_QPA_PLATFORM=xcb", "LC_ALL=de_DE.UTF-8",
                       "TZ=Asia/Tokyo", "TMPDIR=" + fixture.File("tmp"), "/bin/sh", "-c",
                       "exec 5</dev/null 9</dev/null; exec \"$0\" \"$@\"", fixture.Calc(), "--png",
                       fixture.File("case.png"), "1", "2", "100000"});
  EXPECT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Err, "");
  EXPECT_EQ(test::ReadBytes(fixture.File("case.png")), fixture.RealPng);

  const std::string seen = test::ReadBytes(report);
  const std::size_t runtime = seen.find("XDG_RUNTIME_DIR=" + fixture.File("tmp/kavrel-picture."));
  ASSERT_NE(runtime, std::string::npos) << seen;
  const std::string runtime_folder =
      seen.substr(runtime + 16, seen.find('\n', runtime) - runtime - 16);
  EXPECT_EQ(seen, "LC_ALL=C.UTF-8\nPWD=" + std::filesystem::current_path().string() +
                      "\nQT_QPA_PLATFORM=offscreen\nTZ=Asia/Tokyo\nXDG_RUNTIME_DIR=" +
                      runtime_folder + "\n/dev/null\npipe\npipe\nmode 700\n");
  EXPECT_FALSE(std::filesystem::exists(runtime_folder));
}

// The picture program is found without /proc: here /proc is an empty file
// system (a mount namespace of the test's own), and the calculator is
// started through a symbolic link in another folder.
TEST(CalcPicture, ThePictureProgramIsFoundWithoutProc) {
#if defined(KAVREL_SANITIZE) || defined(KAVREL_LEAK_CHECK)
  GTEST_SKIP() << "the sanitizers in the calculator need /proc";
#endif
  const PictureProgramFixture fixture;
  fixture.Install("cat \"$REAL\"");
  const TempFolder elsewhere;
  const std::string link = elsewhere.File("kavrel-calc");
  std::filesystem::create_symlink(fixture.Calc(), link);
  const std::string hide_proc =
      "mount -t tmpfs none /proc 2>/dev/null || { echo 'unshare: no mount' >&2; exit 99; }\n"
      "exec \"$0\" \"$@\"";
  const std::vector<std::string> tail = {
      "/bin/sh", "-c", hide_proc, link, "--png", fixture.File("case.png"), "1", "2", "100000"};
  std::vector<std::string> arguments = {"--mount"};
  if (::geteuid() != 0) arguments.push_back("--map-root-user");  // a user namespace first
  arguments.insert(arguments.end(), tail.begin(), tail.end());
  const ProgramResult result = RunProgram("/usr/bin/unshare", arguments);
  if (result.Status != 0 && result.Err.starts_with("unshare:"))
    GTEST_SKIP() << "no mount namespace here: " << result.Err;
  EXPECT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(test::ReadBytes(fixture.File("case.png")), fixture.RealPng);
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
