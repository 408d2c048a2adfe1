// File descriptors for plain POSIX code: an owner that closes, and the calls
// that a signal may interrupt (EINTR), retried until they are done.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

namespace kavrel {

// Owns one descriptor (or none: -1) and closes it on destruction.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { Reset(); }
  Descriptor(Descriptor&& other) noexcept : fd_(other.Release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  // Gives up ownership: the caller closes the descriptor.
  int Release();
  // Closes the descriptor held, if any, and holds `fd` instead.
  void Reset(int fd = -1);

 private:
  int fd_ = -1;
};

// Calls `call` (a system call that gives -1 with errno on failure) again
// for as long as a signal interrupts it; its last result.
template <typename Call>
auto Retried(Call call) {
  for (;;) {
    const auto result = call();
    if (result != -1 || errno != EINTR) return result;
  }
}

// Writes all of `bytes` at `offset`, continuing after short writes; false
// with errno set on the first error (a short write is then ENOSPC).
bool WriteAllAt(int fd, std::string_view bytes, off_t offset);

// Reads up to `size` bytes at `offset` into `out` (replaced), stopping early
// only at the end of the file; false with errno set on an error.
bool ReadAllAt(int fd, std::size_t size, off_t offset, std::string& out);

// read(2), retried after EINTR: the count read (0 at the end), or -1.
ssize_t ReadSome(int fd, char* buffer, std::size_t size);

// Forces the file's data and metadata to the disk. A file system that cannot
// sync at all (EINVAL) counts as synced. False with errno set on an error.
bool SyncToDisk(int fd);

}  // namespace kavrel
