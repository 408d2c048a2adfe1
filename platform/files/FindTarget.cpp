// The file a path names, found one name at a time through descriptors, its
// links followed as the kernel's protected-symlinks rule allows.
#include <fcntl.h>
#include <limits.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files/SafeWriteSteps.h"

namespace kavrel::safe_write {

namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit
constexpr int kLookFlags = O_PATH | O_NOFOLLOW | O_CLOEXEC;

// Why a walk stopped: errno and a reason for the message.
struct WalkError {
  int Errno = 0;
  const char* Reason = "";
};

struct Walk {
  int Hops = 0;
  WalkError Error;
};

// What the kernel itself reached through a link of /proc (a descriptor's or
// a process's link), which the walk by the link's text must reach as well.
struct Reached {
  bool Known = false;
  struct stat Status {};
};

bool Fail(Walk& walk, int error, const char* reason) {
  walk.Error = {error, reason};
  return false;
}

bool FailErrno(Walk& walk, const char* reason) { return Fail(walk, errno, reason); }

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A folder of the walk: an open path descriptor, the current folder
// (AT_FDCWD) or the root. Names in the root are opened by their absolute
// path, as any program opens them (an emulator that maps absolute paths
// maps these too).
struct Place {
  Descriptor Owned;
  int Fd = AT_FDCWD;
  bool Root = false;
};

int OpenIn(const Place& place, const std::string& name, int flags) {
  const std::string in_root = "/" + name;
  const char* path = place.Root ? in_root.c_str() : name.c_str();
  return Retried([&] { return ::openat(place.Root ? AT_FDCWD : place.Fd, path, flags); });
}

// The place itself, opened with `flags`.
int OpenPlace(const Place& place, int flags) {
  return Retried(
      [&] { return ::openat(place.Root ? AT_FDCWD : place.Fd, place.Root ? "/" : ".", flags); });
}

bool StatusOf(const Place& place, struct stat& status) {
  const Descriptor self(OpenPlace(place, O_PATH | O_DIRECTORY | O_CLOEXEC));
  return self.IsOpen() && ::fstat(self.Get(), &status) == 0;
}

// The kernel's protected-symlinks rule: in a sticky folder that everyone
// may write, a link is followed only when its owner is the follower or the
// folder's owner.
bool MayFollow(const Place& folder, const struct stat& link) {
  struct stat status {};
  if (!StatusOf(folder, status)) return false;
  const bool shared = (status.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
  return !shared || link.st_uid == ::geteuid() || link.st_uid == status.st_uid;
}

bool OnProc(int fd) {
  struct statfs info {};
  return ::fstatfs(fd, &info) == 0 && info.f_type == PROC_SUPER_MAGIC;
}

std::vector<std::string> Names(const std::string& text) {
  std::vector<std::string> names;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('/', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) names.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

bool Resolve(const Place& from, const std::string& text, Walk& walk, Place& folder,
             std::string& last);

// The text of the link `fd` (the link `name` in `folder`, whose status is
// `link`), once the rule and the count of links allow it to be followed. A
// link of /proc is first followed by the kernel: a deleted file behind it
// is refused, and the walk must reach what the kernel reached.
bool LinkText(const Place& folder, const std::string& name, int fd, const struct stat& link,
              Walk& walk, std::string& text, Reached& reached) {
  if (!MayFollow(folder, link))
    return Fail(walk, EACCES, "a link of another user in a shared folder is not followed");
  if (++walk.Hops > kMaxLinks) return Fail(walk, ELOOP, "too many links");
  if (OnProc(fd)) {
    const Descriptor end(OpenIn(folder, name, O_PATH | O_CLOEXEC));
    if (!end.IsOpen() || ::fstat(end.Get(), &reached.Status) != 0)
      return FailErrno(walk, "cannot follow the link");
    if (S_ISREG(reached.Status.st_mode) && reached.Status.st_nlink == 0)
      return Fail(walk, ENOENT, "the file was deleted");
    reached.Known = true;
  }
  char buffer[PATH_MAX];
  const ssize_t length = Retried([&] { return ::readlinkat(fd, "", buffer, sizeof buffer); });
  if (length < 0) return FailErrno(walk, "cannot read the link");
  if (length == 0 || static_cast<std::size_t>(length) == sizeof buffer)
    return Fail(walk, ENOENT, "cannot follow the link");
  text.assign(buffer, static_cast<std::size_t>(length));
  return true;
}

// Opens the folder `name` in `folder` (following links) into `out`.
bool OpenFolder(const Place& folder, const std::string& name, Walk& walk, Place& out) {
  Descriptor found(OpenIn(folder, name, kLookFlags));
  struct stat status {};
  if (!found.IsOpen() || ::fstat(found.Get(), &status) != 0)
    return FailErrno(walk, "cannot open the folder");
  if (S_ISDIR(status.st_mode)) {
    out.Fd = found.Get();
    out.Owned = std::move(found);
    out.Root = false;
    return true;
  }
  if (!S_ISLNK(status.st_mode)) return Fail(walk, ENOTDIR, "cannot open the folder");
  std::string text;
  Reached reached;
  if (!LinkText(folder, name, found.Get(), status, walk, text, reached)) return false;
  Place linked;
  std::string last;
  if (!Resolve(folder, text, walk, linked, last)) return false;
  if (last.empty()) {
    out = std::move(linked);
  } else if (!OpenFolder(linked, last, walk, out)) {
    return false;
  }
  if (reached.Known && (!StatusOf(out, status) || !SameFile(status, reached.Status)))
    return Fail(walk, EINVAL, "the link does not name a folder by its path");
  return true;
}

// Walks every folder of `text` from `from` (the root for an absolute text):
// `folder` the last folder, `last` the name in it (empty when the text
// ends in a slash).
bool Resolve(const Place& from, const std::string& text, Walk& walk, Place& folder,
             std::string& last) {
  folder.Root = (!text.empty() && text.front() == '/') || from.Root;
  folder.Owned.Reset();
  folder.Fd = AT_FDCWD;
  if (!folder.Root && from.Fd != AT_FDCWD) {
    folder.Owned.Reset(Retried([&] { return ::fcntl(from.Fd, F_DUPFD_CLOEXEC, 0); }));
    if (!folder.Owned.IsOpen()) return FailErrno(walk, "cannot open the folder");
    folder.Fd = folder.Owned.Get();
  }
  std::vector<std::string> names = Names(text);
  last.clear();
  if (!text.empty() && text.back() != '/' && !names.empty()) {
    last = names.back();
    names.pop_back();
  }
  for (const std::string& name : names) {
    if (name == ".") continue;
    Place next;
    if (!OpenFolder(folder, name, walk, next)) return false;
    folder = std::move(next);
  }
  return true;
}

}  // namespace

SafeWriteResult FindTarget(const std::string& path, Descriptor& folder, Target& target) {
  // A name ending in a slash can only be a folder.
  if (!path.empty() && path.back() == '/') return Failed(EISDIR, "is a folder");
  Walk walk;
  Reached reached;
  std::string last;
  Place at;
  bool found = Resolve(Place{}, path, walk, at, last);
  while (found) {
    if (last.empty() || last == "." || last == "..") return Failed(EISDIR, "is a folder");
    const Descriptor named(OpenIn(at, last, kLookFlags));
    struct stat status {};
    if (!named.IsOpen() && errno != ENOENT) {
      found = FailErrno(walk, "cannot look at the file");
      break;
    }
    const bool exists = named.IsOpen() && ::fstat(named.Get(), &status) == 0;
    if (exists && S_ISLNK(status.st_mode)) {
      std::string text;
      Place linked;
      found = LinkText(at, last, named.Get(), status, walk, text, reached) &&
              Resolve(at, text, walk, linked, last);
      at = std::move(linked);
      continue;
    }
    if (reached.Known && !(exists && SameFile(status, reached.Status)))
      return Failed(EINVAL, "the link does not name a file by its path");
    break;
  }
  if (!found)
    return Failed(walk.Error.Errno,
                  std::string(walk.Error.Reason) + ": " + std::strerror(walk.Error.Errno));
  folder.Reset(OpenPlace(at, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.IsOpen()) return FailedCall("cannot open the folder");
  target.Folder = folder.Get();
  target.Name = last;
  return Done();
}

}  // namespace kavrel::safe_write
