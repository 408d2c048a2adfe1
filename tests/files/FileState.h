// What the writer's tests compare: the state of a file, and of a folder.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

namespace kavrel::test {

// The bytes of two cases the writer's tests save over each other: the old
// one 12 bytes, the new one 11.
inline const std::string kOld = "0\n5\n1234567\n";
inline const std::string kNew = "1\n2\n100000\n";

struct FileState {
  mode_t Type = 0;  // S_IFREG, S_IFIFO...
  mode_t Mode = 0;  // the permission bits, 07777
  uid_t Uid = 0;
  gid_t Gid = 0;
  ino_t Inode = 0;
  std::string Content;                            // of a regular file
  std::map<std::string, std::string> Attributes;  // extended attributes, ACLs among them

  bool operator==(const FileState&) const = default;
};

// The state of what `path` names (a link itself, not followed); throws when
// there is nothing.
FileState StateOf(const std::string& path);

// Every entry of `folder` by name.
std::map<std::string, FileState> StateOfFolder(const std::filesystem::path& folder);

// Sets the extended attribute `name` of `path`; false when the file system
// will not have it.
bool SetAttribute(const std::string& path, const std::string& name, const std::string& value);

}  // namespace kavrel::test
