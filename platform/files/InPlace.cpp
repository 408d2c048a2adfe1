// Writing over a file in place, never truncating first, the old bytes put
// back when the write fails.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/files/SafeWriteSteps.h"

namespace kavrel::safe_write {

namespace {

bool Truncate(int fd, off_t length) {
  for (;;) {
    if (::ftruncate(fd, length) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// Reserves the space of a file that grows, without changing its length or
// content, so that the write cannot run out of space halfway. A file system
// that cannot reserve is written without.
bool ReserveSpace(int fd, off_t length) {
  for (;;) {
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length) == 0) return true;
    if (errno == EINTR) continue;
    return errno == EOPNOTSUPP || errno == ENOSYS;
  }
}

// The old content back, as far as it was read, at its old length.
void Restore(int fd, const std::string& old_bytes, off_t old_length) {
  WriteAllAt(fd, old_bytes, 0);
  Truncate(fd, old_length);
  SyncToDisk(fd);
}

}  // namespace

SafeWriteResult WriteInPlace(const Target& target, std::string_view bytes,
                             const SafeWriteOptions& options) {
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  Descriptor file(::openat(target.Folder, target.Name.c_str(), O_RDWR | flags));
  // A file that may be written but not read is written without the chance
  // to put its old bytes back (the checks before make a failure unlikely).
  const bool can_restore = file.IsOpen();
  if (!file.IsOpen()) file.Reset(::openat(target.Folder, target.Name.c_str(), O_WRONLY | flags));
  if (!file.IsOpen()) return FailedCall("cannot open the file");
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) return FailedCall("cannot look at the file");
  // The name may have been given to another file since it was checked.
  const SafeWriteResult check = CheckReplaceable(target, status);
  if (!check.Ok) return check;

  const std::size_t old_length = static_cast<std::size_t>(status.st_size);
  if (old_length > kInPlaceOldLimit) return Failed(EFBIG, "too large to write over in place");
  std::string padded;
  std::string_view content = bytes;
  if (options.TailPad && bytes.size() < old_length) {
    padded.assign(bytes);
    padded.resize(old_length, *options.TailPad);
    content = padded;
  }
  if (!WithinFileSizeLimit(content.size())) {
    return Failed(EFBIG, "larger than the file-size limit");
  }
  if (bytes.size() > old_length && !ReserveSpace(file.Get(), static_cast<off_t>(bytes.size())))
    return FailedCall("cannot reserve the space");
  // All of the old content: a shorter new one is cut to its length before
  // the sync, which may still fail.
  std::string old_bytes;
  if (can_restore && !ReadAllAt(file.Get(), old_length, 0, old_bytes))
    return FailedCall("cannot read the file");

  // The one window: a kill after this write and before the length is set
  // leaves `content` followed by what is left of the old tail.
  bool written = WriteAllAt(file.Get(), content, 0);
  if (written && std::max(old_length, content.size()) != bytes.size())
    written = Truncate(file.Get(), static_cast<off_t>(bytes.size()));
  if (written) written = SyncToDisk(file.Get());
  if (!written) {
    const SafeWriteResult failure = FailedCall("cannot write");
    if (can_restore) Restore(file.Get(), old_bytes, static_cast<off_t>(old_length));
    return failure;
  }
  return Done();
}

}  // namespace kavrel::safe_write
