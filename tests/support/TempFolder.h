// Real files for tests: a temporary folder of a test's own, and whole files
// read and written as bytes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kavrel::test {

// A fresh folder under the system's temporary folder, removed with all it
// holds (write permission is given back first wherever a test took it away).
class TempFolder {
 public:
  enum class Access {
    Owner,     // mode 0700
    Everyone,  // mode 0777: a child process running as another user can work in it
  };

  // Throws std::runtime_error when no folder can be made.
  explicit TempFolder(Access access = Access::Owner);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The path of `name` (UTF-8, may hold subfolders) in the folder.
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  // The names of the entries of the folder, sorted.
  std::vector<std::string> Entries() const;

 private:
  std::filesystem::path path_;
};

// Replaces the file at `path` by `bytes`; throws std::runtime_error on failure.
void WriteBytes(const std::string& path, const std::string& bytes);
// The whole file at `path`; throws std::runtime_error when it cannot be read.
std::string ReadBytes(const std::string& path);

}  // namespace kavrel::test
