// The one checked writer every output of the program goes through: a file
// ends with the whole old content or the whole new content, whatever fails,
// but for the one window of a write in place (below).
//
// Only a regular file is replaced; a folder, device, FIFO or socket is
// refused without being opened. A file without any write bit in its mode is
// refused even for root. A symbolic link is followed: the file it names is
// written and the link stays. The path is walked one name at a time through
// descriptors, its links followed as the kernel's protected-symlinks rule
// allows whatever the machine sets: in a sticky folder that everyone may
// write, only a link whose owner is the saver or the folder's owner (else
// EACCES). A link of /proc (/proc/self/fd/N) is followed only where its text
// names the file the kernel reaches through it; a deleted file is refused
// (ENOENT).
//
// Replacing (the usual way): the new bytes go to a temporary file in the same
// folder, which gets the old file's owner and group, exact permission bits
// and every extended attribute (the access ACL among them) before they are
// written, so that the kernel leaves what it leaves after a write in place by
// the same saver (set-id bits kept with CAP_FSETID, else cleared; file
// capabilities dropped); it is synced once, renamed over the target, and the
// folder is synced. The temporary file has no name while it is written, is
// locked while its writer lives, and carries the attribute
// user.kavrel.unsaved (the saver's user id) from before it has a name until
// it has the target's. Should the process die between giving it
// a name and the rename, a stray ".NAME.save-XXXXXX" stays; a later save of
// NAME removes it, but only a provable temporary file of ours: of that name,
// with the marker of the saver's id, the saver as owner (for root also the
// target's owner), one link and no lock held. Any other file stays, whatever
// its name. Strays that may stay, and that the user may delete: another
// user's; any on a file system without user attributes or without locks;
// one killed between its creation and its marking (a file system without
// unnamed files). A kill between the rename and the marker's removal leaves
// the marker on the saved file; no save copies it.
//
// In place, where a replace would lose something (another user's file, a file
// with several hard links, an attribute that cannot be copied) or the folder
// is not writable (a program that runs is only replaced: ETXTBSY in place):
// the file is never truncated first. What can be checked
// beforehand is (the file-size limit; the space, reserved where the file
// grows; an old file of at most kInPlaceOldLimit bytes, as its bytes are held
// in memory to be put back, else EFBIG); then the new bytes are written from
// offset 0 in one write, the length is set, the file is synced. A failure
// during the write puts the old bytes back. One window remains: a kill
// between the write and the length change leaves the new bytes followed by
// the old file's tail, or by SafeWriteOptions::TailPad bytes up to the old
// length when the caller gives one. An in-place write is not atomic against a
// power cut.
//
// Saves of one file by our programs are serialized: a save holds an
// exclusive advisory lock (flock) on the existing file itself, no lock file,
// and once it has the lock checks that the name still names the file it
// locked (else it starts over with the file the name has). It waits for
// another save's lock at most kSaveLockWait, looking every 10 ms, then fails
// (EWOULDBLOCK) and leaves the file. Two saves at once thus end with one
// whole content, in place or by replace. Where the file system has no locks
// (ENOLCK, EOPNOTSUPP) saves are not serialized: a replace still leaves one
// whole content, but two saves in place at once may mix.
//
// A file system without unnamed files (O_TMPFILE), locks or user attributes
// still saves, through a named temporary file or in place, and keeps
// nothing behind; a temporary file that fails is removed at once.
//
// Every call that a signal may interrupt (EINTR) is retried: opening,
// linking, renaming and removing names, looking them up, owner, mode and
// attribute changes, locks, reads, writes, length changes and syncs. Paths
// are bytes in the file system's encoding, never decoded.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kavrel {

// The largest old file written over in place (64 MiB): far beyond any case
// file or picture.
constexpr std::size_t kInPlaceOldLimit = std::size_t{64} << 20;

// How long a save waits for another save of the same file to end (its lock
// on the file): far beyond one save, and short of the time after which a
// desktop takes a window for hung.
constexpr std::chrono::seconds kSaveLockWait{2};

struct SafeWriteResult {
  bool Ok = false;
  int Errno = 0;       // the failing call's errno; EISDIR for a folder, EINVAL for a
                       // device, FIFO, socket or unusable path, EACCES for a read-only file
  std::string Reason;  // short English text for terminal messages
};

struct SafeWriteOptions {
  // In place, a new content shorter than the old is padded with this byte up
  // to the old length in the one write, before the length is set; a reader
  // that takes this byte as white space then never sees the old tail.
  std::optional<char> TailPad;
};

// Writes `bytes` as the whole content of the file at `path` (bytes, no NUL),
// creating it (mode 0666 less the umask, or the folder's default ACL) or
// replacing it as above. On failure any existing file is as it was and no
// temporary file is left, but for one failure: the folder's sync after the
// new file took the name, when the new content is in place and may not
// survive a power cut.
SafeWriteResult SafeWrite(const std::string& path, std::string_view bytes,
                          const SafeWriteOptions& options = {});

}  // namespace kavrel
