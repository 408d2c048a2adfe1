#include "platform/files/SafeWrite.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
  if (::faccessat(target.Folder, target.Name.c_str(), W_OK, AT_EACCESS) != 0)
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

constexpr int kMaxLinks = 40;  // as the kernel's own limit

// `path` with every symbolic link at its end followed (the folders on the
// way are the kernel's business); false with errno set (ELOOP, EIO...).
bool FollowLinks(const std::string& path, std::string& resolved) {
  resolved = path;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat status {};
    if (::lstat(resolved.c_str(), &status) != 0) return errno == ENOENT || errno == ENOTDIR;
    if (!S_ISLNK(status.st_mode)) return true;
    char link[PATH_MAX];
    const ssize_t length = ::readlink(resolved.c_str(), link, sizeof link);
    if (length < 0) return false;
    if (static_cast<std::size_t>(length) == sizeof link) {
      errno = ENAMETOOLONG;
      return false;
    }
    const std::string to(link, static_cast<std::size_t>(length));
    const std::size_t slash = resolved.rfind('/');
    resolved =
        to.front() == '/' || slash == std::string::npos ? to : resolved.substr(0, slash + 1) + to;
  }
  errno = ELOOP;
  return false;
}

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
SafeWriteResult Replace(const Target& target, const struct stat* old, std::string_view bytes,
                        const SafeWriteOptions& options) {
  for (const TempKind kind : {TempKind::Unnamed, TempKind::Named}) {
    TempFile temp;
    if (!safe_write::CreateTemp(target, kind, old == nullptr, temp)) {
      if (kind == TempKind::Unnamed && safe_write::NoUnnamedFiles(errno)) continue;
      if (old != nullptr && InPlaceMayHelp(errno))
        return safe_write::WriteInPlace(target, bytes, options);
      return FailedCall("cannot create a temporary file");
    }
    if (old != nullptr && !safe_write::CopyMetadata(target, *old, temp.File.Get())) {
      safe_write::DiscardTemp(target, temp);
      return safe_write::WriteInPlace(target, bytes, options);
    }
    if (!WriteAllAt(temp.File.Get(), bytes, 0) || !SyncToDisk(temp.File.Get())) {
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
        return safe_write::WriteInPlace(target, bytes, options);
      return committed;
    }
    if (!SyncToDisk(target.Folder)) return FailedCall("cannot sync the folder");
    return Done();
  }
  return FailedCall("cannot create a temporary file");
}

}  // namespace

SafeWriteResult SafeWrite(const std::string& path, std::string_view bytes,
                          const SafeWriteOptions& options) {
  if (path.empty() || path.find('\0') != std::string::npos)
    return Failed(EINVAL, "not a usable file name");
  std::string resolved;
  if (!FollowLinks(path, resolved)) return FailedCall("cannot follow the link");
  const std::size_t slash = resolved.rfind('/');
  const std::string folder_path = slash == std::string::npos ? std::string(".")
                                  : slash == 0               ? std::string("/")
                                                             : resolved.substr(0, slash);
  Target target;
  target.Name = slash == std::string::npos ? resolved : resolved.substr(slash + 1);
  target.Path = resolved;
  if (target.Name.empty()) return Failed(EISDIR, "is a folder");
  // Beyond the limit a write would fail halfway (or raise SIGXFSZ).
  if (!safe_write::WithinFileSizeLimit(bytes.size()))
    return Failed(EFBIG, "larger than the file-size limit");

  const Descriptor folder(::open(folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.IsOpen()) return FailedCall("cannot open the folder");
  target.Folder = folder.Get();
  struct stat old {};
  const bool exists = ::fstatat(folder.Get(), target.Name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  if (!exists && errno != ENOENT) return FailedCall("cannot look at the file");
  if (exists) {
    const SafeWriteResult check = safe_write::CheckReplaceable(target, old);
    if (!check.Ok) return check;
  }
  safe_write::RemoveStrays(target, exists ? &old : nullptr);
  if (exists && !ReplaceKeepsIdentity(old)) return safe_write::WriteInPlace(target, bytes, options);
  return Replace(target, exists ? &old : nullptr, bytes, options);
}

}  // namespace kavrel
