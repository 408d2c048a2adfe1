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
  return Retried([&] { return ::ftruncate(fd, length); }) == 0;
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

SafeWriteResult WriteInPlace(const Target& target, const OpenTarget& target_file,
                             std::string_view bytes, const SafeWriteOptions& options) {
  if (!target_file.Writable) return Failed(ETXTBSY, "a running program is not written in place");
  const int fd = target_file.File.Get();
  // A file that may be written but not read is written without the chance
  // to put its old bytes back (the checks before make a failure unlikely).
  const bool can_restore = target_file.Readable;
  struct stat status {};
  if (::fstat(fd, &status) != 0) return FailedCall("cannot look at the file");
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
  if (bytes.size() > old_length && !ReserveSpace(fd, static_cast<off_t>(bytes.size())))
    return FailedCall("cannot reserve the space");
  // All of the old content: a shorter new one is cut to its length before
  // the sync, which may still fail.
  std::string old_bytes;
  if (can_restore && !ReadAllAt(fd, old_length, 0, old_bytes))
    return FailedCall("cannot read the file");

  // The one window: a kill after this write and before the length is set
  // leaves `content` followed by what is left of the old tail.
  bool written = WriteAllAt(fd, content, 0);
  if (written && std::max(old_length, content.size()) != bytes.size())
    written = Truncate(fd, static_cast<off_t>(bytes.size()));
  if (written) written = SyncToDisk(fd);
  if (!written) {
    const SafeWriteResult failure = FailedCall("cannot write");
    if (can_restore) Restore(fd, old_bytes, static_cast<off_t>(old_length));
    return failure;
  }
  return Done();
}

}  // namespace kavrel::safe_write
