// A case-file save over an existing file (the usual Save), a save in place
// (a hard-linked file), and an open, in a fresh folder under $TMPDIR or /tmp.
// A save syncs the file and its folder, so the disk sets its time.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "case/CaseFile.h"

namespace kavrel {
namespace {

namespace fs = std::filesystem;

// A folder of the benchmark's own, removed at the end; the benchmark ends
// when it cannot be made (never writing beside it instead).
class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "kavrel-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("casefile_bench: cannot make its folder");
      std::exit(1);
    }
    path_ = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::string File(const char* name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

TaxCase TypicalCase() {
  TaxCase tax_case{};
  SetTaxCaseField(tax_case, 0, "1");
  SetTaxCaseField(tax_case, 1, "2");
  SetTaxCaseField(tax_case, 2, "100000");
  return tax_case;
}

// Saves the typical case again and again; with `linked` the file has a
// second hard link, so that the writer keeps its inode and writes in place.
void BM_Save(benchmark::State& state, bool linked) {
  const Folder folder;
  const std::string path = folder.File("case.tax");
  const TaxCase tax_case = TypicalCase();
  WriteCaseFile(path, tax_case);
  if (linked) fs::create_hard_link(path, folder.File("link.tax"));
  for (auto _ : state) {
    if (!WriteCaseFile(path, tax_case)) state.SkipWithError("the save failed");
  }
}
BENCHMARK_CAPTURE(BM_Save, OverAnExistingFile, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Save, InPlace, true)->Unit(benchmark::kMicrosecond);

void BM_Open(benchmark::State& state) {
  const Folder folder;
  const std::string path = folder.File("case.tax");
  WriteCaseFile(path, TypicalCase());
  for (auto _ : state) {
    TaxCase tax_case{};
    if (ReadCaseFile(path, tax_case) != CaseFileRead::Read) state.SkipWithError("the open failed");
    benchmark::DoNotOptimize(tax_case);
  }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kavrel

BENCHMARK_MAIN();
