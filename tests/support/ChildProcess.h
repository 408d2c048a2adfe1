// Child processes for tests of files: one that drops root's privileges or
// limits file sizes, one killed at a chosen system call, one that sees a full
// file system, one whose chosen system calls fail.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace kavrel::test {

// True where no child process can run: the tests run under a user-mode
// emulator for another processor (KAVREL_TEST_EMULATOR is set), and the
// emulator cannot follow a fork. Every function below then gives NotPossible.
bool ChildrenCannotRun();

// The user and group id of nobody, whom a ChildUser::Unprivileged child becomes.
constexpr uid_t kNobody = 65534;

// How a child process runs `body`.
enum class ChildUser { Same, Unprivileged };

// What a child reported: its body's answer, or that it could not be set up.
enum class ChildOutcome { True, False, NotPossible };

// Runs `body` in a forked child. With ChildUser::Unprivileged a root process
// becomes the user nobody (kNobody) first, so that file modes apply; a process
// that is not root already meets them. nobody reaches only what is open to
// others: its files belong in a TempFolder open to everyone.
// `limit_file_size` > 0 caps the size of
// every file the child writes (writes beyond it fail with EFBIG).
ChildOutcome RunInChild(ChildUser user, long limit_file_size, const std::function<bool()>& body);

// What happened to a child run by RunKilledAtSyscall.
enum class KillOutcome { Killed, Finished, NotPossible };

// Runs `body` in a forked child that is killed with SIGKILL as it enters its
// `syscall`-th system call (counted from 1 after the child starts; the
// memory allocator's calls, which depend on the heap it inherits, are not
// counted), or that finishes first. The same `body` makes the same calls, so
// counting `syscall` up from 1 until Finished kills it at every point once.
// NotPossible when the child cannot be traced here.
KillOutcome RunKilledAtSyscall(int syscall, const std::function<void()>& body);

// NotPossible when no file system can be mounted here.
// A system call that a child's seccomp filter fails with `Errno` without
// running it: every call of `Number` (a SYS_ constant), or only those whose
// argument `Argument` (0-5; its low 32 bits), masked with `Mask`, is `Value`.
struct FailingCall {
  long Number = 0;
  int Errno = 0;
  int Argument = -1;  // -1: every call
  std::uint32_t Mask = 0;
  std::uint32_t Value = 0;
};

// Runs `body` in a forked child in which the `failing` calls fail as the
// kernel of a file system that lacks them, or a failing disk, would have
// them fail. NotPossible where no filter can be installed.
ChildOutcome RunWithFailingCalls(const std::vector<FailingCall>& failing,
                                 const std::function<bool()>& body);

// Runs `body` in a child with a mount namespace of its own, in which a small
// file system (16 KiB) is mounted at `mount_point` (an empty folder),
// `prepare` has put its files there, and a filler file has taken its last
// block; the `failing` calls fail from then on (as RunWithFailingCalls).
ChildOutcome RunInFullFileSystem(const std::filesystem::path& mount_point,
                                 const std::function<void()>& prepare,
                                 const std::function<bool()>& body,
                                 const std::vector<FailingCall>& failing = {});

}  // namespace kavrel::test
