// The old file's owner, group, permission bits and extended attributes (the
// access ACL is one of them) on the new file of a replace.
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/files/SafeWriteSteps.h"

namespace kavrel::safe_write {

namespace {

constexpr mode_t kPermissionBits = 07777;

bool NotSupported(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }

// Calls `call(buffer, size)` as the xattr calls want it: first for the size,
// then into a buffer of that size, again when it grew meanwhile (ERANGE).
// Nothing when the file system has no attributes; false on an error.
template <typename Call>
bool FetchBuffer(Call call, std::string& out) {
  for (;;) {
    const ssize_t size = Retried([&] { return call(nullptr, 0); });
    if (size < 0) {
      out.clear();
      return NotSupported(errno);
    }
    out.resize(static_cast<std::size_t>(size));
    const ssize_t got = Retried([&] { return call(out.data(), out.size()); });
    if (got >= 0) {
      out.resize(static_cast<std::size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;
  }
}

// The names in `list`, our temporary files' marker left out.
std::vector<std::string> SplitNames(const std::string& list) {
  std::vector<std::string> names;
  for (std::size_t start = 0; start < list.size();) {
    const std::size_t end = list.find('\0', start);
    const std::size_t stop = end == std::string::npos ? list.size() : end;
    std::string name = list.substr(start, stop - start);
    if (!name.empty() && !IsTempMarker(name)) names.push_back(std::move(name));
    start = stop + 1;
  }
  return names;
}

// The attribute names that `list_call` (flistxattr on one file, given a
// buffer and its size) gives into `names`. False on an error.
template <class ListCall>
bool NamesBy(ListCall list_call, std::vector<std::string>& names) {
  std::string list;
  if (!FetchBuffer(list_call, list)) return false;
  names = SplitNames(list);
  return true;
}

// The value of `name` on `fd` into `value`; `present` is false when the
// file has no such attribute. False on an error.
bool ValueOnFile(int fd, const std::string& name, std::string& value, bool& present) {
  present = FetchBuffer([&](char* b, std::size_t s) { return ::fgetxattr(fd, name.c_str(), b, s); },
                        value);
  return present || errno == ENODATA;
}

// The new file gets exactly the old file's attributes: those it inherited
// from the folder (a default ACL) and the old file lacks go.
bool CopyAttributes(int old_file, int temp) {
  std::vector<std::string> wanted;
  std::vector<std::string> inherited;
  if (!NamesBy([&](char* b, std::size_t s) { return ::flistxattr(old_file, b, s); }, wanted) ||
      !NamesBy([&](char* b, std::size_t s) { return ::flistxattr(temp, b, s); }, inherited))
    return false;
  for (const std::string& name : inherited) {
    if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() &&
        Retried([&] { return ::fremovexattr(temp, name.c_str()); }) != 0 && errno != ENODATA)
      return false;
  }
  for (const std::string& name : wanted) {
    std::string value;
    if (!FetchBuffer(
            [&](char* b, std::size_t s) { return ::fgetxattr(old_file, name.c_str(), b, s); },
            value)) {
      if (errno == ENODATA) continue;  // removed meanwhile
      return false;
    }
    std::string current;
    bool present = false;
    if (!ValueOnFile(temp, name, current, present)) return false;
    if (present && current == value) continue;
    if (Retried([&] { return ::fsetxattr(temp, name.c_str(), value.data(), value.size(), 0); }) !=
        0)
      return false;
  }
  return true;
}

}  // namespace

bool CopyMetadata(const OpenTarget& old_file, int temp) {
  const struct stat& old = old_file.Status;
  struct stat status {};
  if (::fstat(temp, &status) != 0) return false;
  // The owner first: a change of owner clears the set-id bits and file
  // capabilities, which come back below.
  if ((status.st_uid != old.st_uid || status.st_gid != old.st_gid) &&
      Retried([&] { return ::fchown(temp, old.st_uid, old.st_gid); }) != 0)
    return false;
  if (!CopyAttributes(old_file.File.Get(), temp)) return false;
  // Last, as an access ACL changes the group bits; the bits of the old mode
  // agree with the old ACL's mask.
  if (Retried([&] { return ::fchmod(temp, old.st_mode & kPermissionBits); }) != 0) return false;
  if (::fstat(temp, &status) != 0) return false;
  return status.st_uid == old.st_uid && status.st_gid == old.st_gid &&
         (status.st_mode & kPermissionBits) == (old.st_mode & kPermissionBits);
}

}  // namespace kavrel::safe_write
