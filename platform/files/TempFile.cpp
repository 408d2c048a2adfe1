// The temporary file of a replace: created, locked, marked, named, renamed;
// and the strays that writers killed at the wrong moment left.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/files/SafeWriteSteps.h"

namespace kavrel::safe_write {

namespace {

constexpr char kStrayMark[] = ".save-";
constexpr std::size_t kStrayMarkLength = sizeof kStrayMark - 1;
constexpr std::size_t kStrayTagLength = 6;
constexpr char kTagAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTagAlphabetSize = sizeof kTagAlphabet - 1;
// A file name holds at most 255 bytes: the target's name is cut to fit.
constexpr std::size_t kMaxStem = 255 - 1 - kStrayMarkLength - kStrayTagLength;
constexpr int kNameAttempts = 64;
// The extended attribute that marks a temporary file of ours from before it
// has a name; its value is the saver's user id.
constexpr char kTempMarker[] = "user.kavrel.unsaved";

// ".NAME.save-" for the target NAME: what every stray of it starts with.
std::string StrayPrefix(const std::string& name) {
  std::string prefix(1, '.');
  prefix.append(name, 0, kMaxStem);
  prefix.append(kStrayMark);
  return prefix;
}

std::string RandomTag() {
  unsigned char random[kStrayTagLength] = {};
  if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    std::uint64_t seed =
        static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(::getpid()) << 20);
    for (unsigned char& byte : random) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      byte = static_cast<unsigned char>(seed >> 56);
    }
  }
  std::string tag;
  for (const unsigned char byte : random) tag.push_back(kTagAlphabet[byte % kTagAlphabetSize]);
  return tag;
}

bool IsStrayOf(const std::string& entry, const std::string& prefix) {
  if (entry.size() != prefix.size() + kStrayTagLength || entry.compare(0, prefix.size(), prefix))
    return false;
  return entry.find_first_not_of(kTagAlphabet, prefix.size()) == std::string::npos;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The marker's value: the user id of the saver that made the file.
std::string MarkerValue() { return std::to_string(::geteuid()); }

// Marks the temporary file `fd` as ours. A file system without user
// attributes leaves it unmarked: it is then never taken for a stray.
void Mark(int fd) {
  const std::string value = MarkerValue();
  Retried([&] { return ::fsetxattr(fd, kTempMarker, value.data(), value.size(), 0); });
}

// Whether the file `fd` carries the marker of this saver.
bool MarkedByUs(int fd) {
  const std::string value = MarkerValue();
  char found[32];
  const ssize_t size = Retried([&] { return ::fgetxattr(fd, kTempMarker, found, sizeof found); });
  return size == static_cast<ssize_t>(value.size()) &&
         value.compare(0, value.size(), found, value.size()) == 0;
}

// Links the unnamed file `fd` into `folder` as `name`; false with errno set
// (EEXIST: the name is taken; ENOENT: unnamed files cannot be linked here).
bool LinkUnnamed(int fd, int folder, const std::string& name) {
  // Without the capability to link by descriptor the kernel says ENOENT;
  // the descriptor's entry in /proc does the same for anyone.
  if (Retried([&] { return ::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH); }) == 0)
    return true;
  if (errno != ENOENT) return false;
  char proc_path[32];
  std::snprintf(proc_path, sizeof proc_path, "/proc/self/fd/%d", fd);
  return Retried([&] {
           return ::linkat(AT_FDCWD, proc_path, folder, name.c_str(), AT_SYMLINK_FOLLOW);
         }) == 0;
}

// Gives the unnamed temporary file a stray name of its own.
bool NameUnnamed(const Target& target, TempFile& temp) {
  const std::string prefix = StrayPrefix(target.Name);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = prefix + RandomTag();
    if (LinkUnnamed(temp.File.Get(), target.Folder, name)) {
      temp.Name = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool CreateUnnamed(const Target& target, mode_t mode, TempFile& temp) {
  temp.File.Reset(
      Retried([&] { return ::openat(target.Folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode); }));
  if (!temp.File.IsOpen()) return false;
  // Locked (while its writer lives) and marked before it can have a name.
  if (TryLock(temp.File.Get()) == LockState::Busy) {
    errno = EAGAIN;
    return false;
  }
  Mark(temp.File.Get());
  return true;
}

// Creates a stray-named file, locked where the file system has locks, then
// marked. A file that cannot be made so is removed at once.
bool CreateNamed(const Target& target, mode_t mode, TempFile& temp) {
  const std::string prefix = StrayPrefix(target.Name);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = prefix + RandomTag();
    temp.File.Reset(Retried([&] {
      return ::openat(target.Folder, name.c_str(),
                      O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, mode);
    }));
    if (!temp.File.IsOpen()) {
      if (errno == EEXIST) continue;
      return false;
    }
    temp.Name = name;
    if (TryLock(temp.File.Get()) != LockState::Busy) {
      Mark(temp.File.Get());
      return true;
    }
    DiscardTemp(target, temp);  // only a cleaner's brief look holds a fresh file's lock
  }
  errno = EEXIST;
  return false;
}

// The marker off the file once it has the target's name (were it taken off
// before, a kill in between would leave a stray that no save may remove). A
// marker that stays (a kill in between, a failure) is not copied by the
// next save.
void Unmark(int fd) {
  Retried([&] { return ::fremovexattr(fd, kTempMarker); });
}

// A new name for a file only while the name is free; false with errno set
// (EEXIST when it is taken).
bool TakeFreeName(const Target& target, TempFile& temp) {
  if (temp.Name.empty()) return LinkUnnamed(temp.File.Get(), target.Folder, target.Name);
  if (Retried([&] {
        return ::renameat2(target.Folder, temp.Name.c_str(), target.Folder, target.Name.c_str(),
                           RENAME_NOREPLACE);
      }) == 0) {
    temp.Name.clear();
    return true;
  }
  if (errno != EINVAL) return false;
  // No RENAME_NOREPLACE on this file system: a link fails on a taken name too.
  if (Retried([&] {
        return ::linkat(target.Folder, temp.Name.c_str(), target.Folder, target.Name.c_str(), 0);
      }) != 0)
    return false;
  Retried([&] { return ::unlinkat(target.Folder, temp.Name.c_str(), 0); });
  temp.Name.clear();
  return true;
}

// Whether a file of `owner` may be a temporary file of this saver: its own,
// or, for root, the target owner's (root's temporary files get the target's
// owner before they have a name).
bool OwnedByUs(uid_t owner, const struct stat* old) {
  return owner == ::geteuid() || (::geteuid() == 0 && old != nullptr && owner == old->st_uid);
}

// Removes the stray `entry` when it is provably a temporary file of ours
// whose writer is gone: a regular file with one link, our marker and owner,
// its lock free (where the file system has none, nothing is removed).
void RemoveIfDead(const Target& target, const struct stat* old, const std::string& entry) {
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  Descriptor stray(
      Retried([&] { return ::openat(target.Folder, entry.c_str(), O_RDONLY | flags); }));
  if (!stray.IsOpen())
    stray.Reset(Retried([&] { return ::openat(target.Folder, entry.c_str(), O_WRONLY | flags); }));
  struct stat opened {};
  if (!stray.IsOpen() || ::fstat(stray.Get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
      opened.st_nlink != 1 || !OwnedByUs(opened.st_uid, old) || !MarkedByUs(stray.Get()))
    return;
  if (TryLock(stray.Get()) != LockState::Locked) return;  // a live writer's, or no locks here
  struct stat named {};
  if (Retried([&] {
        return ::fstatat(target.Folder, entry.c_str(), &named, AT_SYMLINK_NOFOLLOW);
      }) == 0 &&
      SameFile(opened, named)) {
    Retried([&] { return ::unlinkat(target.Folder, entry.c_str(), 0); });
  }
}

}  // namespace

bool NoUnnamedFiles(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

LockState TryLock(int fd) {
  if (Retried([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) == 0) return LockState::Locked;
  return errno == EWOULDBLOCK ? LockState::Busy : LockState::Unavailable;
}

bool IsTempMarker(const std::string& attribute) { return attribute == kTempMarker; }

bool CreateTemp(const Target& target, TempKind kind, bool for_new, TempFile& temp) {
  const mode_t mode = for_new ? 0666 : 0600;
  return kind == TempKind::Unnamed ? CreateUnnamed(target, mode, temp)
                                   : CreateNamed(target, mode, temp);
}

SafeWriteResult CommitTemp(const Target& target, TempFile& temp, bool& unnamable) {
  unnamable = false;
  // Twice at most: a name that was free may be taken meanwhile, and is then
  // replaced like any existing file.
  for (int attempt = 0; attempt < 2; ++attempt) {
    struct stat now {};
    if (Retried([&] {
          return ::fstatat(target.Folder, target.Name.c_str(), &now, AT_SYMLINK_NOFOLLOW);
        }) != 0) {
      if (errno != ENOENT) return FailedCall("cannot look at the file");
      if (TakeFreeName(target, temp)) {
        Unmark(temp.File.Get());
        return Done();
      }
      if (errno == EEXIST) continue;
      unnamable = temp.Name.empty() && errno == ENOENT;
      return FailedCall("cannot create the file");
    }
    const SafeWriteResult check = CheckReplaceable(target, now);
    if (!check.Ok) return check;
    if (temp.Name.empty() && !NameUnnamed(target, temp)) {
      unnamable = errno == ENOENT;
      return FailedCall("cannot name the temporary file");
    }
    if (Retried([&] {
          return ::renameat(target.Folder, temp.Name.c_str(), target.Folder, target.Name.c_str());
        }) != 0)
      return FailedCall("cannot replace the file");
    temp.Name.clear();
    Unmark(temp.File.Get());
    return Done();
  }
  errno = EEXIST;
  return FailedCall("cannot create the file");
}

void DiscardTemp(const Target& target, TempFile& temp) {
  if (!temp.Name.empty()) Retried([&] { return ::unlinkat(target.Folder, temp.Name.c_str(), 0); });
  temp.Name.clear();
  temp.File.Reset();
}

void RemoveStrays(const Target& target, const struct stat* old) {
  const int listing =
      Retried([&] { return ::openat(target.Folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (listing < 0) return;
  DIR* folder = ::fdopendir(listing);
  if (folder == nullptr) {
    ::close(listing);
    return;
  }
  const std::string prefix = StrayPrefix(target.Name);
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (IsStrayOf(name, prefix)) RemoveIfDead(target, old, name);
  }
  ::closedir(folder);
}

}  // namespace kavrel::safe_write
