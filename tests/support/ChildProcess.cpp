/*
 * Runs test bodies in forked children, so that dropped privileges, resource limits, seccomp
 * filters and mounts end with the child and never touch the test process. Most runs share one fork
 * helper: the child prepares its surroundings, runs the body and reports through its exit code,
 * which the parent turns into an outcome. Preparation that fails exits with a code of its own, so
 * a test can tell "not possible here" from "false". The run that kills at a system call has its
 * own fork and steps the child with ptrace.
 */
#include "tests/support/ChildProcess.h"

#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <signal.h>
#include <stddef.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace kavrel::test {

namespace {

constexpr int kChildTrue = 0;
constexpr int kChildFalse = 1;
constexpr int kChildNotPossible = 77;

// Groups go first and the user id last, because without root the process could no longer change
// its groups. Setting the real, effective and saved ids together leaves no way back to root. A
// process that is not root stays as it is.
bool BecomeNobody() {
  if (geteuid() != 0) return true;
  return setgroups(0, nullptr) == 0 && setresgid(kNobody, kNobody, kNobody) == 0 &&
         setresuid(kNobody, kNobody, kNobody) == 0 && geteuid() == kNobody;
}

ChildOutcome OutcomeOf(int status) {
  // Death by a signal is an error of the test itself, not an outcome.
  if (!WIFEXITED(status)) throw std::runtime_error("the child process did not end normally");
  switch (WEXITSTATUS(status)) {
    case kChildTrue:
      return ChildOutcome::True;
    case kChildFalse:
      return ChildOutcome::False;
    default:
      return ChildOutcome::NotPossible;
  }
}

// Runs `body` in a forked child; its exit code says the outcome.
ChildOutcome RunForked(const std::function<bool()>& body) {
  if (ChildrenCannotRun()) return ChildOutcome::NotPossible;
  const pid_t pid = fork();
  if (pid < 0) return ChildOutcome::NotPossible;
  // _exit() skips the exit handlers and stdio buffers copied from the parent, which would
  // otherwise run or be written twice.
  if (pid == 0) _exit(body() ? kChildTrue : kChildFalse);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) throw std::runtime_error("waitpid failed");
  return OutcomeOf(status);
}

// The allocator's calls depend on the heap a child inherits, not on what it
// does: they are not counted.
bool IsMemoryCall(std::uint64_t number) {
#if defined(SYS_mmap2)  // 32-bit targets map with mmap2
  for (const long call : {SYS_mmap2, SYS_munmap, SYS_mremap, SYS_brk, SYS_madvise, SYS_mprotect})
#else
  for (const long call : {SYS_mmap, SYS_munmap, SYS_mremap, SYS_brk, SYS_madvise, SYS_mprotect})
#endif
    if (number == static_cast<std::uint64_t>(call)) return true;
  return false;
}

// ptrace's data argument, a pointer that carries a number.
void* AsData(long value) { return reinterpret_cast<void*>(value); }

// Fills the file system at `folder` to its last block.
void Fill(const std::filesystem::path& folder) {
  // Flushing after each 512-byte block makes a full disk show at once instead of staying hidden in
  // the stdio buffer. The file is left in place, as it is what keeps the space taken.
  std::FILE* filler = std::fopen((folder / "filler").c_str(), "wb");
  if (filler == nullptr) return;
  const std::string block(512, 'x');
  while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
         std::fflush(filler) == 0) {
  }
  std::fclose(filler);
}

#if defined(__x86_64__)
constexpr std::uint32_t kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__i386__)
constexpr std::uint32_t kAuditArch = AUDIT_ARCH_I386;
#elif defined(__aarch64__)
constexpr std::uint32_t kAuditArch = AUDIT_ARCH_AARCH64;
#elif defined(__arm__)
constexpr std::uint32_t kAuditArch = AUDIT_ARCH_ARM;
#else
// Zero marks an unknown architecture, for which FailCalls refuses to build a filter.
constexpr std::uint32_t kAuditArch = 0;
#endif

sock_filter Statement(std::uint16_t code, std::uint32_t k) { return {code, 0, 0, k}; }
sock_filter Jump(std::uint16_t code, std::uint32_t k, std::uint8_t if_true, std::uint8_t if_false) {
  return {code, if_true, if_false, k};
}

// Installs a seccomp filter in this process that fails the `failing` calls;
// false where that cannot be done.
bool FailCalls(const std::vector<FailingCall>& failing) {
  if (failing.empty()) return true;
  if (kAuditArch == 0) return false;
  const std::uint32_t arch = offsetof(seccomp_data, arch);
  const std::uint32_t number = offsetof(seccomp_data, nr);
  // System call numbers differ between architectures, so the architecture is tested first: a match
  // jumps over the return, and a foreign call is allowed unexamined.
  std::vector<sock_filter> program = {
      Statement(BPF_LD | BPF_W | BPF_ABS, arch),
      Jump(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0),
      Statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  for (const FailingCall& call : failing) {
    const bool by_argument = call.Argument >= 0;
    // Loaded anew for each rule, since an argument test of the rule before may have overwritten
    // the accumulator.
    program.push_back(Statement(BPF_LD | BPF_W | BPF_ABS, number));
    // Jumps count from the next instruction. Another call skips the rest of this rule: one return,
    // or four instructions (load, mask, compare, return) when an argument is tested.
    program.push_back(Jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call.Number), 0,
                           by_argument ? 4 : 1));
    if (by_argument) {
      // The low half of the argument comes first on these little-endian machines.
      const std::size_t argument = offsetof(seccomp_data, args) +
                                   sizeof(std::uint64_t) * static_cast<std::size_t>(call.Argument);
      program.push_back(Statement(BPF_LD | BPF_W | BPF_ABS, static_cast<std::uint32_t>(argument)));
      // The rule applies when the masked low half equals Value: with mask 3 and value 1, an
      // argument of 5 matches (5 & 3 = 1) and 6 does not.
      program.push_back(Statement(BPF_ALU | BPF_AND | BPF_K, call.Mask));
      program.push_back(Jump(BPF_JMP | BPF_JEQ | BPF_K, call.Value, 0, 1));
    }
    program.push_back(Statement(
        BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(call.Errno) & 0xFFFF)));
  }
  program.push_back(Statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
  // Without no_new_privs the kernel refuses a filter from an unprivileged process. An installed
  // filter cannot be removed, so this belongs in a child.
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

}  // namespace

bool ChildrenCannotRun() { return std::getenv("KAVREL_TEST_EMULATOR") != nullptr; }

ChildOutcome RunInChild(ChildUser user, long limit_file_size, const std::function<bool()>& body) {
  return RunForked([&] {
    // Leaves the child directly, since returning false would be reported as the body's own answer.
    if (user == ChildUser::Unprivileged && !BecomeNobody()) _exit(kChildNotPossible);
    if (limit_file_size > 0) {
      signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
      const rlimit limit{static_cast<rlim_t>(limit_file_size),
                         static_cast<rlim_t>(limit_file_size)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(kChildNotPossible);
    }
    return body();
  });
}

// Kills the child on entry to its counted call number `syscall`, before the kernel carries that
// call out. Counting starts at 1, leaves out memory calls and includes the _exit() after the body.
// A child that ends before reaching the number gives Finished.
KillOutcome RunKilledAtSyscall(int syscall, const std::function<void()>& body) {
  if (ChildrenCannotRun()) return KillOutcome::NotPossible;
  const pid_t pid = fork();
  if (pid < 0) return KillOutcome::NotPossible;
  if (pid == 0) {
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(kChildNotPossible);
    raise(SIGSTOP);  // the parent starts counting from here
    body();
    _exit(kChildTrue);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) throw std::runtime_error("waitpid failed");
  // A child that was refused tracing has exited instead of stopping.
  if (!WIFSTOPPED(status)) return KillOutcome::NotPossible;
  // TRACESYSGOOD sets bit 0x80 in the signal of system call stops, which tells them from a real
  // SIGTRAP. EXITKILL ends the child if the parent goes away.
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, AsData(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
  int entered = 0;
  int pass_signal = 0;
  for (;;) {
    // Resumes the child up to its next system call entry, exit or signal, handing over the signal
    // held back at the last stop.
    if (ptrace(PTRACE_SYSCALL, pid, nullptr, AsData(pass_signal)) != 0)
      throw std::runtime_error("ptrace failed");
    pass_signal = 0;
    if (waitpid(pid, &status, 0) != pid) throw std::runtime_error("waitpid failed");
    if (WIFEXITED(status) || WIFSIGNALED(status)) {
      if (WIFEXITED(status) && WEXITSTATUS(status) == kChildTrue) return KillOutcome::Finished;
      throw std::runtime_error("the traced child did not end normally");
    }
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      pass_signal = WSTOPSIG(status);  // a signal for the child: deliver it
      continue;
    }
    __ptrace_syscall_info info{};
    if (ptrace(PTRACE_GET_SYSCALL_INFO, pid, AsData(sizeof info), &info) <= 0) {
      // The stopped child must be killed and reaped here, or it would remain after the return.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return KillOutcome::NotPossible;
    }
    // Each call can stop twice, on entry and on exit; only the entry counts.
    if (info.op != PTRACE_SYSCALL_INFO_ENTRY || IsMemoryCall(info.entry.nr)) continue;
    if (++entered == syscall) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return KillOutcome::Killed;
    }
  }
}

ChildOutcome RunWithFailingCalls(const std::vector<FailingCall>& failing,
                                 const std::function<bool()>& body) {
  return RunForked([&] {
    if (!FailCalls(failing)) _exit(kChildNotPossible);
    return body();
  });
}

ChildOutcome RunInFullFileSystem(const std::filesystem::path& mount_point,
                                 const std::function<void()>& prepare,
                                 const std::function<bool()>& body,
                                 const std::vector<FailingCall>& failing) {
  return RunForked([&] {
    // The private mount namespace keeps the tmpfs out of the parent's view, and it vanishes with
    // the child.
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=16k") != 0)
      _exit(kChildNotPossible);
    // `prepare` runs while there is still space, and the filter comes last so that neither the
    // preparation nor the filling meets the failing calls.
    prepare();
    Fill(mount_point);
    if (!FailCalls(failing)) _exit(kChildNotPossible);
    return body();
  });
}

}  // namespace kavrel::test
