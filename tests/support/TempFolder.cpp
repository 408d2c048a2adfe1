/*
 * Makes a uniquely named folder, removes it again in the destructor, and moves whole files in and
 * out as unchanged bytes. The constructor and the file helpers throw on failure, while the
 * destructor ignores errors so that cleaning up cannot throw.
 */
#include "tests/support/TempFolder.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kavrel::test {

namespace fs = std::filesystem;

TempFolder::TempFolder(Access access) {
  std::string pattern = (fs::temp_directory_path() / "kavrel-folder-XXXXXX").string();
  // mkdtemp replaces the X's in `pattern` itself and creates the folder with mode 0700.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  // Setting the mode afterwards gives exactly 0777, whatever the umask is.
  if (access == Access::Everyone) fs::permissions(path_, fs::perms::all);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // This happens before increment() descends into the folder, so one that was locked can be
    // listed by then.
    if (it->is_directory(ignored)) fs::permissions(it->path(), fs::perms::all, ignored);
  }
  fs::permissions(path_, fs::perms::all, ignored);
  fs::remove_all(path_, ignored);
}

std::vector<std::string> TempFolder::Entries() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing brings out errors still hidden by the buffer; a file that could not be opened fails
  // here too.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream bytes;  // in blocks, not byte by byte
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

}  // namespace kavrel::test
