#include "calc/PictureProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/auxv.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/files/Descriptor.h"
#include "platform/text/TextEscapes.h"
#include "platform/text/Translation.h"

namespace kavrel {
namespace {

using Clock = std::chrono::steady_clock;

// Far more than any picture of the drawing area takes.
constexpr std::size_t kOutputLimit = 16 << 20;
// What is kept of the program's standard error: its first line is shown.
constexpr std::size_t kErrorLimit = 4096;
constexpr std::size_t kErrorLineLimit = 200;
// How often the program's end is looked for where the kernel cannot tell it
// by a descriptor (no pidfd_open).
constexpr int kExitPollMilliseconds = 50;

// The picture program's path, or empty with `why` set. The kernel keeps the
// path it was given at exec (AT_EXECFN), relative to the working folder,
// which the calculator never changes.
std::string ProgramPath(std::string& why) {
  const auto* exec_path = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
  if (exec_path == nullptr) {
    why = Tr("the calculator's own path is not known");
    return {};
  }
  char* real = ::realpath(exec_path, nullptr);
  if (real == nullptr) {
    why = Fill(Tr("the calculator's own path %s cannot be resolved: %s"),
               {EscapedEcho(exec_path), std::strerror(errno)});
    return {};
  }
  std::string path = real;
  std::free(real);
  path.erase(path.rfind('/') + 1);
  return path + KAVREL_PICTURE_PROGRAM;
}

// A folder of the run's own for XDG_RUNTIME_DIR, or empty with errno set.
std::string MakeRuntimeFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
  folder += "/kavrel-picture.XXXXXX";
  if (::mkdtemp(folder.data()) == nullptr) return {};
  return folder;
}

// The first line of the program's standard error, as a message's tail.
std::string SaidTail(std::string_view said) {
  said = said.substr(0, said.find('\n'));
  if (said.empty()) return {};
  return Fill(Tr(" (it said \"%s\")"), {EscapedEcho(said.substr(0, kErrorLineLimit))});
}

// What one run gave.
struct Watched {
  std::string Out, Err;
  bool TimedOut = false, TooLarge = false;
  int ReadError = 0;
  int Status = 0;
};

// Reads what is there on `fd` into `into` (up to `limit`, the rest read
// and dropped when `drop`); closes `fd` at its end or on an error.
void ReadAvailable(Descriptor& fd, std::string& into, std::size_t limit, bool drop, Watched& run) {
  char buffer[1 << 16];
  const ssize_t count = ReadSome(fd.Get(), buffer, sizeof buffer);
  if (count <= 0) {
    if (count < 0) run.ReadError = errno;
    fd.Reset();
    return;
  }
  const auto size = static_cast<std::size_t>(count);
  if (into.size() + size > limit) {
    if (!drop) {
      run.TooLarge = true;
      fd.Reset();
      return;
    }
    into.append(buffer, limit - into.size());
    return;
  }
  into.append(buffer, size);
}

// Whether the child has ended; it stays a zombie (WNOWAIT), so that its
// process group id cannot be taken by another process before it is killed.
bool HasEnded(pid_t pid) {
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
    if (errno != EINTR) return true;  // nothing to wait for
  }
  return info.si_pid == pid;
}

// Reads both pipes until their ends or the deadline; then no process of the
// group is left and the child is reaped.
void Watch(pid_t pid, Descriptor& out, Descriptor& err, Watched& run) {
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(kPictureTimeLimitSeconds);
  const Descriptor pid_fd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
  bool ended = false;
  while ((out.IsOpen() || err.IsOpen()) && !run.TooLarge) {
    if (!ended && HasEnded(pid)) {
      ended = true;
      ::kill(-pid, SIGKILL);  // what it left behind, holding a pipe
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      run.TimedOut = true;
      break;
    }
    pollfd fds[3];
    nfds_t count = 0;
    for (const Descriptor* fd : {&out, &err})
      if (fd->IsOpen()) fds[count++] = {fd->Get(), POLLIN, 0};
    if (!ended && pid_fd.IsOpen()) fds[count++] = {pid_fd.Get(), POLLIN, 0};
    const bool tell_by_fd = ended || pid_fd.IsOpen();
    const int timeout = static_cast<int>(std::min<long long>(
        left, tell_by_fd ? INT_MAX : static_cast<long long>(kExitPollMilliseconds)));
    if (::poll(fds, count, timeout) < 0 && errno != EINTR) {
      run.ReadError = errno;
      break;
    }
    for (nfds_t i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      if (out.IsOpen() && fds[i].fd == out.Get())
        ReadAvailable(out, run.Out, kOutputLimit, false, run);
      if (err.IsOpen() && fds[i].fd == err.Get())
        ReadAvailable(err, run.Err, kErrorLimit, true, run);
    }
  }
  ::kill(-pid, SIGKILL);
  while (::waitpid(pid, &run.Status, 0) < 0 && errno == EINTR) {
  }
}

// Starts the program at `path`; errno-style error number, or 0.
int Start(const std::string& path, const std::vector<std::string>& arguments,
          const std::string& runtime_folder, int out, int err, pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  posix_spawn_file_actions_adddup2(&actions, err, 2);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  // A process group of its own; every signal as a fresh program has it (an
  // ignored SIGPIPE or SIGCHLD is passed on otherwise).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<std::string> strings = {path};
  strings.insert(strings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : strings) argv.push_back(text.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = {"QT_QPA_PLATFORM=offscreen", "LC_ALL=C.UTF-8",
                                          "XDG_RUNTIME_DIR=" + runtime_folder};
  // The local time zone, for a page dated in it.
  if (const char* zone = std::getenv("TZ")) environment.push_back(std::string("TZ=") + zone);
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  const int spawned =
      ::posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return spawned;
}

// The reason a watched run gave no output, or empty.
std::string Verdict(const Watched& run, OutputCheck check) {
  if (run.TimedOut)
    return Fill(Tr("it did not finish within %s seconds"),
                {std::to_string(kPictureTimeLimitSeconds)});
  if (run.TooLarge)
    return Fill(Tr("its output passes %s MiB"), {std::to_string(kOutputLimit >> 20)});
  if (run.ReadError != 0)
    return Fill(Tr("its output cannot be read: %s"), {std::strerror(run.ReadError)});
  if (WIFSIGNALED(run.Status))
    return Fill(Tr("it was ended by signal %s"), {std::to_string(WTERMSIG(run.Status))});
  if (!WIFEXITED(run.Status) || WEXITSTATUS(run.Status) != 0)
    return Fill(Tr("it ended with status %s"), {std::to_string(WEXITSTATUS(run.Status))});
  return check(run.Out);
}

}  // namespace

std::string RunPictureProgram(const std::vector<std::string>& arguments, OutputCheck check,
                              std::string& output) {
  std::string why;
  const std::string path = ProgramPath(why);
  if (path.empty()) return Fill(Tr("cannot find the picture program: %s"), {why});
  // A SIGCHLD ignored by whoever started us would reap the child unseen, so
  // that its status could not be had.
  ::signal(SIGCHLD, SIG_DFL);
  int out_fds[2], err_fds[2];
  if (::pipe2(out_fds, O_CLOEXEC) != 0)
    return Fill(Tr("cannot start the picture program: %s"), {std::strerror(errno)});
  Descriptor out(out_fds[0]), out_end(out_fds[1]);
  if (::pipe2(err_fds, O_CLOEXEC) != 0)
    return Fill(Tr("cannot start the picture program: %s"), {std::strerror(errno)});
  Descriptor err(err_fds[0]), err_end(err_fds[1]);
  const std::string runtime_folder = MakeRuntimeFolder();
  if (runtime_folder.empty())
    return Fill(Tr("cannot make a runtime folder for the picture program: %s"),
                {std::strerror(errno)});

  pid_t pid = 0;
  const int spawned = Start(path, arguments, runtime_folder, out_end.Get(), err_end.Get(), pid);
  out_end.Reset();  // so that the ends of the child's output are seen
  err_end.Reset();
  Watched run;
  if (spawned == 0) Watch(pid, out, err, run);
  ::rmdir(runtime_folder.c_str());
  if (spawned != 0)
    return Fill(Tr("cannot start the picture program %s: %s"),
                {EscapedEcho(path), std::strerror(spawned)});
  const std::string reason = Verdict(run, check);
  if (!reason.empty())
    return Fill(Tr("the picture program %s drew no picture: %s"), {EscapedEcho(path), reason}) +
           SaidTail(run.Err);
  output = std::move(run.Out);
  return {};
}

}  // namespace kavrel
