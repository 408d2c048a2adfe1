#include "platform/files/SafeWrite.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/files/SafeWriteSteps.h"

namespace kavrel {

namespace safe_write {

SafeWriteResult Done() { return {true, 0, {}}; }

SafeWriteResult Failed(int error, std::string reason) { return {false, error, std::move(reason)}; }

SafeWriteResult FailedCall(const char* what) {
  const int error = errno;
  return Failed(error, std::string(what) + ": " + std::strerror(error));
}

SafeWriteResult CheckReplaceable(const Target& target, const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return Failed(EISDIR, "is a folder");
  if (!S_ISREG(status.st_mode)) return Failed(EINVAL, "not a regular file");
  // Root may write any file; a mode without write bits still means read-only.
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    return Failed(EACCES, "the file is read-only");
  if (Retried([&] { return ::faccessat(target.Folder, target.Name.c_str(), W_OK, AT_EACCESS); }) !=
      0)
    return FailedCall("cannot write the file");
  return Done();
}

bool WithinFileSizeLimit(std::size_t length) {
  rlimit limit{};
  return ::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
         length <= limit.rlim_cur;
}

}  // namespace safe_write

namespace {

using safe_write::Done;
using safe_write::Failed;
using safe_write::FailedCall;
using safe_write::Target;
using safe_write::TempFile;
using safe_write::TempKind;

constexpr long kLockPollNanoseconds = 10'000'000;  // 10 ms between looks at a busy lock
// A replace keeps the owner only where this process may set it, and keeps
// hard links never.
bool ReplaceKeepsIdentity(const struct stat& old) {
  return old.st_nlink == 1 && (::geteuid() == 0 || old.st_uid == ::geteuid());
}

// Errors after which writing in place may still succeed.
bool InPlaceMayHelp(int error) {
  return error == EACCES || error == EPERM || error == EBUSY || error == EXDEV;
}

// The atomic replace (or creation) through a temporary file; in place where
// the folder or the old file's metadata will not allow it.
SafeWriteResult Replace(const Target& target, const safe_write::OpenTarget* old,
                        std::string_view bytes, const SafeWriteOptions& options) {
  for (const TempKind kind : {TempKind::Unnamed, TempKind::Named}) {
    TempFile temp;
    if (!safe_write::CreateTemp(target, kind, old == nullptr, temp)) {
      if (kind == TempKind::Unnamed && safe_write::NoUnnamedFiles(errno)) continue;
      if (old != nullptr && InPlaceMayHelp(errno))
        return safe_write::WriteInPlace(target, *old, bytes, options);
      return FailedCall("cannot create a temporary file");
    }
    if (old != nullptr && !safe_write::CopyMetadata(*old, temp.File.Get())) {
      safe_write::DiscardTemp(target, temp);
      return safe_write::WriteInPlace(target, *old, bytes, options);
    }
    // Written after its metadata, the new file gets from the kernel what a
    // write in place would: set-id bits cleared for a saver without
    // CAP_FSETID, file capabilities dropped. An empty content is a length
    // change, which does the same.
    const bool written = bytes.empty()
                             ? Retried([&] { return ::ftruncate(temp.File.Get(), 0); }) == 0
                             : WriteAllAt(temp.File.Get(), bytes, 0);
    if (!written || !SyncToDisk(temp.File.Get())) {
      const SafeWriteResult failure = FailedCall("cannot write");
      safe_write::DiscardTemp(target, temp);
      return failure;
    }
    bool unnamable = false;
    const SafeWriteResult committed = safe_write::CommitTemp(target, temp, unnamable);
    if (!committed.Ok) {
      safe_write::DiscardTemp(target, temp);
      if (unnamable) continue;
      if (old != nullptr && InPlaceMayHelp(committed.Errno))
        return safe_write::WriteInPlace(target, *old, bytes, options);
      return committed;
    }
    if (!SyncToDisk(target.Folder)) return FailedCall("cannot sync the folder");
    return Done();
  }
  return FailedCall("cannot create a temporary file");
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

timespec Now() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return now;
}

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

enum class Opened { Yes, Gone, Changed, Busy, Failed };

// One try at opening and locking the existing target: Gone when the name is
// free, Changed when it named another file meanwhile, Busy while another
// save holds the lock; Failed with `failure` set.
Opened TryOpenTarget(const Target& target, safe_write::OpenTarget& file, SafeWriteResult& failure) {
  struct stat named {};
  if (Retried([&] {
        return ::fstatat(target.Folder, target.Name.c_str(), &named, AT_SYMLINK_NOFOLLOW);
      }) != 0) {
    if (errno == ENOENT) return Opened::Gone;
    failure = FailedCall("cannot look at the file");
    return Opened::Failed;
  }
  // Checked before it is opened: a device, FIFO or folder is never opened.
  failure = safe_write::CheckReplaceable(target, named);
  if (!failure.Ok) return Opened::Failed;
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const auto open_as = [&](int mode) {
    return Retried([&] { return ::openat(target.Folder, target.Name.c_str(), mode | flags); });
  };
  file.File.Reset(open_as(O_RDWR));
  file.Readable = file.File.IsOpen();
  file.Writable = true;
  if (!file.File.IsOpen()) file.File.Reset(open_as(O_WRONLY));
  if (!file.File.IsOpen() && errno == ETXTBSY) {
    // A running program: only replaced, so open to be locked.
    file.File.Reset(open_as(O_RDONLY));
    file.Readable = file.File.IsOpen();
    file.Writable = false;
  }
  if (!file.File.IsOpen()) {
    if (errno == ENOENT) return Opened::Changed;
    if (errno == EWOULDBLOCK) return Opened::Busy;  // a lease another program holds
    failure = FailedCall("cannot open the file");
    return Opened::Failed;
  }
  if (::fstat(file.File.Get(), &file.Status) != 0) {
    failure = FailedCall("cannot look at the file");
    return Opened::Failed;
  }
  if (!SameFile(file.Status, named)) return Opened::Changed;
  const safe_write::LockState lock = safe_write::TryLock(file.File.Get());
  if (lock == safe_write::LockState::Busy) return Opened::Busy;
  // Locked: the name must still be the locked file's (a save that held the
  // lock may have replaced it). Without locks nothing more can be had.
  if (lock == safe_write::LockState::Locked &&
      (Retried([&] {
         return ::fstatat(target.Folder, target.Name.c_str(), &named, AT_SYMLINK_NOFOLLOW);
       }) != 0 ||
       !SameFile(file.Status, named)))
    return Opened::Changed;
  if (::fstat(file.File.Get(), &file.Status) != 0) {
    failure = FailedCall("cannot look at the file");
    return Opened::Failed;
  }
  return Opened::Yes;
}

// Opens and locks the existing target, waiting up to kSaveLockWait for a
// save that holds its lock. `exists` is cleared when the name is free.
SafeWriteResult OpenTargetLocked(const Target& target, safe_write::OpenTarget& file, bool& exists) {
  timespec deadline = Now();
  deadline.tv_sec += static_cast<time_t>(kSaveLockWait.count());
  for (;;) {
    SafeWriteResult failure = Done();
    switch (TryOpenTarget(target, file, failure)) {
      case Opened::Yes:
        return Done();
      case Opened::Gone:
        exists = false;
        file.File.Reset();
        return Done();
      case Opened::Failed:
        return failure;
      case Opened::Busy:
        if (!Before(Now(), deadline))
          return Failed(EWOULDBLOCK, "another program is saving the file");
        {
          const timespec pause{0, kLockPollNanoseconds};
          ::nanosleep(&pause, nullptr);
        }
        break;
      case Opened::Changed:
        if (!Before(Now(), deadline)) return Failed(EAGAIN, "the file keeps changing");
        break;
    }
    file.File.Reset();
  }
}

}  // namespace

SafeWriteResult SafeWrite(const std::string& path, std::string_view bytes,
                          const SafeWriteOptions& options) {
  if (path.empty() || path.find('\0') != std::string::npos)
    return Failed(EINVAL, "not a usable file name");
  Descriptor folder;
  Target target;
  const SafeWriteResult found = safe_write::FindTarget(path, folder, target);
  if (!found.Ok) return found;
  // Beyond the limit a write would fail halfway (or raise SIGXFSZ).
  if (!safe_write::WithinFileSizeLimit(bytes.size()))
    return Failed(EFBIG, "larger than the file-size limit");

  bool exists = true;
  safe_write::OpenTarget old;
  const SafeWriteResult opened = OpenTargetLocked(target, old, exists);
  if (!opened.Ok) return opened;
  safe_write::RemoveStrays(target, exists ? &old.Status : nullptr);
  if (exists && !ReplaceKeepsIdentity(old.Status))
    return safe_write::WriteInPlace(target, old, bytes, options);
  return Replace(target, exists ? &old : nullptr, bytes, options);
}

}  // namespace kavrel
