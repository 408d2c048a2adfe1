/*
 * Starts a program with posix_spawn, waits for it to end and returns its exit status with what it
 * left in two files. The public functions differ only in where standard input comes from and
 * whether a descriptor is closed; they all end in Run. Because output goes to files and not pipes,
 * the program can write any amount without the parent having to drain it meanwhile.
 */
#include "tests/support/RunProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/files/Descriptor.h"
#include "tests/support/TempFolder.h"

namespace kavrel::test {
namespace {

// Runs the program with standard input `input`, and output and error into
// files, but for the descriptor `closed` (-1: none).
ProgramResult Run(int input, int closed, const std::string& path,
                  const std::vector<std::string>& arguments) {
  const TempFolder folder;
  const std::string out = folder.File("out"), err = folder.File("err");

  // The child carries out these actions in the order they are added. The close comes last, so
  // closing 1 or 2 still leaves an empty file for ReadBytes to find.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (closed >= 0) posix_spawn_file_actions_addclose(&actions, closed);
  std::vector<char*> argv;
  std::string program = path;
  argv.push_back(program.data());
  // posix_spawn takes pointers to writable characters, so argv points into these copies, which
  // must stay unchanged until the call returns.
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + path);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) throw std::runtime_error("waitpid failed");

  ProgramResult result;
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.Out = ReadBytes(out);
  result.Err = ReadBytes(err);
  return result;
}

}  // namespace

ProgramResult RunProgram(const std::string& path, const std::vector<std::string>& arguments,
                         const std::string& input) {
  const TempFolder folder;
  const std::string in = folder.File("in");
  WriteBytes(in, input);
  // Close-on-exec keeps this descriptor itself out of the program; the duplicate that Run makes as
  // descriptor 0 does not carry the flag.
  const Descriptor fd(open(in.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.IsOpen()) throw std::runtime_error("cannot open " + in);
  return RunProgramOn(fd.Get(), path, arguments);
}

ProgramResult RunProgramOn(int input, const std::string& path,
                           const std::vector<std::string>& arguments) {
  return Run(input, -1, path, arguments);
}

ProgramResult RunProgramClosing(int closed, const std::string& path,
                                const std::vector<std::string>& arguments) {
  const Descriptor input(open("/dev/null", O_RDONLY | O_CLOEXEC));
  if (!input.IsOpen()) throw std::runtime_error("cannot open /dev/null");
  return Run(input.Get(), closed, path, arguments);
}

}  // namespace kavrel::test
