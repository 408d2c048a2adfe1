/*
 * Runs a test body in a forked child with root dropped or file sizes capped, and turns the child's
 * exit code back into a ChildOutcome. That code is the one thing the child sends back, so whatever
 * the body changes in memory is lost to the parent. Privileges go first, then the size limit is
 * set, then the body runs; a failed setup step ends the child before the body starts.
 */
#include "tests/casefile/ChildProcess.h"

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace kavrel::test {

namespace {

constexpr int kChildTrue = 0;
constexpr int kChildFalse = 1;
constexpr int kChildNotPossible = 77;

bool BecomeNobody() {
  if (geteuid() != 0) return true;
  const uid_t nobody = 65534;
  // Groups go before the user id, because setgroups and setresgid need the privilege that
  // setresuid gives up.
  return setgroups(0, nullptr) == 0 && setresgid(nobody, nobody, nobody) == 0 &&
         setresuid(nobody, nobody, nobody) == 0 && geteuid() == nobody;
}

}  // namespace

ChildOutcome RunInChild(ChildUser user, long limit_file_size, const std::function<bool()>& body) {
  const pid_t pid = fork();
  if (pid < 0) return ChildOutcome::NotPossible;
  if (pid == 0) {
    if (user == ChildUser::Unprivileged && !BecomeNobody()) _exit(kChildNotPossible);
    if (limit_file_size > 0) {
      signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
      const rlimit limit{static_cast<rlim_t>(limit_file_size),
                         static_cast<rlim_t>(limit_file_size)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(kChildNotPossible);
    }
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run or be flushed twice.
    _exit(body() ? kChildTrue : kChildFalse);
  }
  int status = 0;
  // A child killed by a signal has no exit code to map, so it throws instead of passing for False.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
    throw std::runtime_error("the child process did not end normally");
  }
  switch (WEXITSTATUS(status)) {
    case kChildTrue:
      return ChildOutcome::True;
    case kChildFalse:
      return ChildOutcome::False;
    default:
      return ChildOutcome::NotPossible;
  }
}

}  // namespace kavrel::test
