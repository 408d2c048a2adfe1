/*
 * Implements descriptor ownership and the loops around the POSIX read, write and sync calls. The
 * positional helpers count their progress locally and leave the file offset alone, while ReadSome
 * advances it and may return fewer bytes than asked.
 */
#include "platform/files/Descriptor.h"

#include <unistd.h>

#include <cerrno>

namespace kavrel {

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) Reset(other.Release());
  return *this;
}

int Descriptor::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void Descriptor::Reset(int fd) {
  // close(2) is never retried: on Linux the descriptor is gone even after
  // EINTR, and a retry could close another thread's new descriptor.
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

bool WriteAllAt(int fd, std::string_view bytes, off_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // After 4 of 10 bytes, the next call writes the other 6 at offset + 4.
    const ssize_t wrote =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (wrote == 0) {
      // A write of 0 bytes sets no errno, so one is supplied; retrying might loop forever.
      errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

bool ReadAllAt(int fd, std::size_t size, off_t offset, std::string& out) {
  out.assign(size, '\0');
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got =
        ::pread(fd, out.data() + done, size - done, offset + static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  // Cuts off the zero fill that no read reached: 100 bytes asked with 30 left gives 30 and still
  // true, so the size of `out` tells a short read.
  out.resize(done);
  return true;
}

ssize_t ReadSome(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd, buffer, size);
    if (got >= 0 || errno != EINTR) return got;
  }
}

bool SyncToDisk(int fd) {
  for (;;) {
    if (::fsync(fd) == 0) return true;
    if (errno == EINTR) continue;
    return errno == EINVAL;
  }
}

}  // namespace kavrel
