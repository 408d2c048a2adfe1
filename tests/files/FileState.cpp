/*
 * Takes a snapshot of a file that tests can compare with ==, before and after a save. StateOf
 * gathers the lstat fields, the content and the extended attributes; StateOfFolder does so for
 * each entry directly in a folder. The attribute helpers ask for the size first, then fetch that
 * many bytes.
 */
#include "tests/files/FileState.h"

#include <sys/xattr.h>

#include <stdexcept>
#include <vector>

#include "tests/support/TempFolder.h"

namespace kavrel::test {

namespace {

std::string ListOf(const std::string& path) {
  const ssize_t size = llistxattr(path.c_str(), nullptr, 0);
  if (size <= 0) return {};
  std::string list(static_cast<std::size_t>(size), '\0');
  const ssize_t got = llistxattr(path.c_str(), list.data(), list.size());
  // The list may have shrunk since the size was asked; a failed call gives an empty one.
  list.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return list;
}

std::string ValueOf(const std::string& path, const std::string& name) {
  const ssize_t size = lgetxattr(path.c_str(), name.c_str(), nullptr, 0);
  if (size <= 0) return {};
  std::string value(static_cast<std::size_t>(size), '\0');
  const ssize_t got = lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
  value.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return value;
}

}  // namespace

FileState StateOf(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) throw std::runtime_error("nothing at " + path);
  FileState state;
  // Splits st_mode in two: 0100644 gives Type 0100000 (S_IFREG) and Mode 0644.
  state.Type = status.st_mode & S_IFMT;
  state.Mode = status.st_mode & 07777;
  state.Uid = status.st_uid;
  state.Gid = status.st_gid;
  state.Inode = status.st_ino;
  // Other types are not opened: reading a FIFO, for one, could block.
  if (S_ISREG(status.st_mode)) {
    try {
      state.Content = ReadBytes(path);
    } catch (const std::runtime_error&) {
      state.Content = "(unreadable)";
    }
  }
  const std::string list = ListOf(path);
  // The names lie end to end, each closed by a NUL: "user.a\0user.b\0" has starts 0 and 7, and
  // ends at 14.
  for (std::size_t start = 0; start < list.size();) {
    const std::string name = list.c_str() + start;
    state.Attributes[name] = ValueOf(path, name);
    start += name.size() + 1;
  }
  return state;
}

std::map<std::string, FileState> StateOfFolder(const std::filesystem::path& folder) {
  std::map<std::string, FileState> states;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    states[entry.path().filename()] = StateOf(entry.path());
  return states;
}

bool SetAttribute(const std::string& path, const std::string& name, const std::string& value) {
  // Flags 0 creates the attribute or replaces it. Unlike StateOf, this follows a symbolic link.
  return setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) == 0;
}

}  // namespace kavrel::test
