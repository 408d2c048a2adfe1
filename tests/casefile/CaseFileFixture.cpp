/*
 * Gives tests real files to work on and a forked child in which a check can run with fewer rights
 * or under a file size limit. A test makes a TempFolder, fills it through WriteBytes, runs the
 * code under test and looks at the result with ReadBytes and Entries before the destructor removes
 * the folder. The child reports back through its exit code, which RunInChild turns into a
 * ChildOutcome; besides that, only what it did to files is visible to the parent. WriteBytes and
 * ReadBytes throw on failure, so a broken set-up is not taken for a result.
 */
#include "tests/casefile/CaseFileFixture.h"

#include <grp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kavrel::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "kavrel-casefile-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  fs::permissions(path_, fs::perms::all);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Give back write permission wherever a test took it away, then remove.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // The iterator yields a directory before it descends, so the rights are back when it is
    // opened. Files need none: deleting one depends on the directory that holds it.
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
  // Flushing here brings a failed open or write to light; left to the destructor, the error would
  // be lost.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TaxCase MakeCase(const char* spouse, const char* children, const char* property) {
  TaxCase tax_case{};
  // The last byte is never copied to and stays NUL from the initialisation, so a text that is too
  // long is cut: 10 as spouse becomes 1.
  std::strncpy(tax_case.SpouseText, spouse, sizeof tax_case.SpouseText - 1);
  std::strncpy(tax_case.ChildrenText, children, sizeof tax_case.ChildrenText - 1);
  std::strncpy(tax_case.PropertyText, property, sizeof tax_case.PropertyText - 1);
  return tax_case;
}

namespace {

constexpr int kChildTrue = 0;
constexpr int kChildFalse = 1;
constexpr int kChildNotPossible = 77;

bool BecomeNobody() {
  if (geteuid() != 0) return true;
  const uid_t nobody = 65534;
  // The order counts: once the user id is given up, the process may no longer change its groups.
  return setgroups(0, nullptr) == 0 && setresgid(nobody, nobody, nobody) == 0 &&
         setresuid(nobody, nobody, nobody) == 0 && geteuid() == nobody;
}

}  // namespace

ChildOutcome RunInChild(ChildUser user, long limit_file_size, const std::function<bool()>& body) {
  const pid_t pid = fork();
  if (pid < 0) return ChildOutcome::NotPossible;
  if (pid == 0) {
    if (user == ChildUser::Unprivileged && !BecomeNobody()) _exit(kChildNotPossible);
    if (limit_file_size > 0) {
      signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
      const rlimit limit{static_cast<rlim_t>(limit_file_size),
                         static_cast<rlim_t>(limit_file_size)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(kChildNotPossible);
    }
    // _exit skips the exit handlers and the flushing of stream buffers copied from the parent,
    // which would otherwise run in both processes.
    _exit(body() ? kChildTrue : kChildFalse);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
    throw std::runtime_error("the child process did not end normally");
  }
  switch (WEXITSTATUS(status)) {
    case kChildTrue:
      return ChildOutcome::True;
    case kChildFalse:
      return ChildOutcome::False;
    default:
      return ChildOutcome::NotPossible;
  }
}

}  // namespace kavrel::test
