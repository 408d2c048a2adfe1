#include "calc/PngOutput.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "calc/CalcOptions.h"
#include "platform/files/Descriptor.h"
#include "platform/files/SafeWrite.h"
#include "platform/text/TextEscapes.h"

extern char** environ;

namespace kavrel {
namespace {

// Far more than any picture of the drawing area takes.
constexpr std::size_t kPictureLimit = 16 << 20;

std::string ApplyPng(CalcRun& run, const char* argument) {
  const std::string path = argument;
  if (path.empty()) return "option --png needs a file name";
  if (path == "-" && PictureToStandardOutput(run))
    return "--png - may be given once (standard output takes one picture)";
  run.PicturePaths.push_back(path);
  return {};
}

const CalcOptionRegistration kPng{
    {"--png", "FILE", "also save the table and graph as a PNG picture (- for stdout)", &ApplyPng}};

std::string Escaped(std::string_view text) {
  std::string out;
  AppendEscapedEcho(text, out);
  return out;
}

// Reads `fd` to its end; nothing when reading fails or the bytes pass the
// limit.
std::optional<std::string> ReadAll(int fd) {
  std::string bytes;
  char buffer[1 << 16];
  while (true) {
    const ssize_t count = ReadSome(fd, buffer, sizeof buffer);
    if (count == 0) return bytes;
    if (count < 0) return std::nullopt;
    if (bytes.size() + static_cast<std::size_t>(count) > kPictureLimit) return std::nullopt;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

// The picture program: the relative path that the build gives
// (KAVREL_PICTURE_PROGRAM) from the folder of the running executable, so
// that it is found in the build tree and in every installed prefix alike.
// Empty when the running executable cannot be found.
std::string PictureProgramPath() {
  char self[4096];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof self) return {};
  std::string path(self, static_cast<std::size_t>(length));
  path.erase(path.rfind('/') + 1);
  return path + KAVREL_PICTURE_PROGRAM;
}

}  // namespace

std::string RunPictureProgram(std::vector<std::string> arguments, std::string& output) {
  const std::string program = PictureProgramPath();
  if (program.empty()) return "cannot find the picture program: /proc/self/exe cannot be read";
  // A SIGCHLD ignored by whoever started us would reap the child unseen, so
  // that its status could not be had.
  ::signal(SIGCHLD, SIG_DFL);
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0)
    return std::string("cannot start the picture program: ") + std::strerror(errno);
  Descriptor read_end(pipe_fds[0]);
  Descriptor write_end(pipe_fds[1]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, write_end.Get(), 1);
  std::string program_copy = program;
  std::vector<char*> argv{program_copy.data()};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  write_end.Reset();  // so that the end of the child's output is seen
  if (spawned != 0)
    return "cannot start the picture program " + Escaped(program) + ": " + std::strerror(spawned);
  std::optional<std::string> bytes = ReadAll(read_end.Get());
  read_end.Reset();  // so that a child still writing past the limit ends, not waits
  // A child whose status cannot be had has not shown that it finished its
  // picture.
  int status = 0;
  pid_t waited;
  while ((waited = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  if (waited != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !bytes || bytes->empty())
    return "the picture program " + Escaped(program) + " drew no picture";
  output = std::move(*bytes);
  return {};
}

namespace {}  // namespace

std::string WriteOutputFile(const std::string& path, const std::string& bytes, const char* what) {
  if (path == "-") {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0)
      return std::string("cannot write the ") + what + " to standard output";
    return {};
  }
  const SafeWriteResult result = SafeWrite(path, bytes);
  if (!result.Ok) return "cannot write " + Escaped(path) + ": " + result.Reason;
  return {};
}

bool PictureToStandardOutput(const CalcRun& run) {
  for (const std::string& path : run.PicturePaths)
    if (path == "-") return true;
  return false;
}

std::vector<std::string> WritePictures(const TaxCase& tax_case,
                                       const std::vector<std::string>& paths) {
  std::vector<std::string> failures;
  if (paths.empty()) return failures;
  std::string png;
  std::string error =
      RunPictureProgram({tax_case.SpouseText, tax_case.ChildrenText, tax_case.PropertyText}, png);
  if (!error.empty()) {
    failures.push_back(std::move(error));
    return failures;
  }
  for (const std::string& path : paths) {
    std::string failure = WriteOutputFile(path, png, "picture");
    if (!failure.empty()) failures.push_back(std::move(failure));
  }
  return failures;
}

}  // namespace kavrel
