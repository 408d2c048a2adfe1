// The steps of SafeWrite (SafeWrite.h), shared by its own files only.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "platform/files/Descriptor.h"
#include "platform/files/SafeWrite.h"

namespace kavrel::safe_write {

SafeWriteResult Done();
SafeWriteResult Failed(int error, std::string reason);
// `what`, ": " and the text of the current errno.
SafeWriteResult FailedCall(const char* what);

// Whether a file of `length` bytes stays within this process's file-size
// limit (beyond it a write fails halfway, or raises SIGXFSZ).
bool WithinFileSizeLimit(std::size_t length);

// The file to write: the folder it is in (open, owned by the caller) and its
// name there; links are already followed.
struct Target {
  int Folder = -1;
  std::string Name;
};

// Finds the file `path` names, one name at a time through descriptors
// (never reopened by a resolved text): the folders on the way and the
// links at its end followed as the kernel's protected-symlinks rule
// allows, whatever the machine sets; in a sticky folder that everyone may
// write only a link of the saver or of the folder's owner. A link of /proc
// must name by its text what the kernel reaches through it; a deleted file
// behind it is refused (ENOENT). `folder` receives the open folder.
SafeWriteResult FindTarget(const std::string& path, Descriptor& folder, Target& target);

// Ok when `status` (of the target) is a regular file that has a write bit
// and that this process may write; otherwise the refusal.
SafeWriteResult CheckReplaceable(const Target& target, const struct stat& status);

// The existing target, open for writing (and reading where this process
// may), locked against our other writers where the file system has locks.
struct OpenTarget {
  Descriptor File;
  bool Readable = false;
  bool Writable = false;  // false for a running program, which is only replaced
  struct stat Status {};  // of the open file, taken once it was locked
};

// The new content written over the open target in place (SafeWrite.h).
SafeWriteResult WriteInPlace(const Target& target, const OpenTarget& file, std::string_view bytes,
                             const SafeWriteOptions& options);

// Gives the new file at `temp` the owner, group, permission bits and extended
// attributes of the open target `old`. False when any of them cannot be had
// exactly.
bool CopyMetadata(const OpenTarget& old, int temp);

// What an exclusive advisory lock (flock) on a file gave at once.
enum class LockState {
  Locked,
  Busy,         // another open file holds it
  Unavailable,  // the file system has no locks (ENOLCK, EOPNOTSUPP...)
};
LockState TryLock(int fd);

// Whether `attribute` is the marker that temporary files of ours carry from
// before they have a name until they take the target's (never copied).
bool IsTempMarker(const std::string& attribute);

// A temporary file in the target's folder, locked while this process holds
// it, and marked until it takes the target's name. Name is empty while the
// file has none.
struct TempFile {
  Descriptor File;
  std::string Name;
};

enum class TempKind {
  Unnamed,  // O_TMPFILE: nothing is left if the process dies before it is named
  Named,    // a stray-named file from the start, for file systems without O_TMPFILE
};

// Creates the temporary file: mode 0666 less the umask for a new target
// (`for_new`), else 0600 until CopyMetadata. False with errno set.
bool CreateTemp(const Target& target, TempKind kind, bool for_new, TempFile& temp);

// Whether CreateTemp's errno says the file system has no unnamed files.
bool NoUnnamedFiles(int error);

// Puts the written and synced temporary file in the target's place: under
// the target's name while it is free, else renamed over the target after
// CheckReplaceable passes again. `unnamable` is set when an unnamed file
// cannot be given a name here at all (then nothing has changed).
SafeWriteResult CommitTemp(const Target& target, TempFile& temp, bool& unnamable);

// Removes the temporary file (its name, if it has one) and closes it.
void DiscardTemp(const Target& target, TempFile& temp);

// Removes the strays that earlier saves of the target left: only files of
// the stray name that carry this saver's marker and owner, one link, and
// whose writers are gone (their lock free); never a live writer's file, nor
// any file where locks are unavailable. `old` is the target's status, if it
// exists.
void RemoveStrays(const Target& target, const struct stat* old);

}  // namespace kavrel::safe_write
