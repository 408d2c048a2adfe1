// Real files in a temporary folder for the case file tests, and a child
// process in which a test may drop root's privileges or limit file sizes.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "case/TaxCase.h"

namespace kavrel::test {

// A fresh folder under the system's temporary folder, open to every user (so
// that an unprivileged child can work in it), removed with its contents.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  // The names of the entries of the folder, sorted.
  std::vector<std::string> Entries() const;

 private:
  std::filesystem::path path_;
};

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

TaxCase MakeCase(const char* spouse, const char* children, const char* property);

// How a child process runs `body`.
enum class ChildUser { Same, Unprivileged };

// What a child reported: its body's answer, or that it could not be set up.
enum class ChildOutcome { True, False, NotPossible };

// Runs `body` in a forked child. With ChildUser::Unprivileged a root process
// becomes the user nobody (65534) first, so that file modes apply; a process
// that is not root already meets them. `limit_file_size` > 0 caps the size of
// every file the child writes (writes beyond it fail with EFBIG).
ChildOutcome RunInChild(ChildUser user, long limit_file_size, const std::function<bool()>& body);

}  // namespace kavrel::test
