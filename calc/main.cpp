// kavrel-calc: the computation of the result command for terminals and
// scripts.
#include <cstdio>
#include <string>

#include "calc/Batch.h"
#include "calc/CalcOptions.h"
#include "calc/CaseTexts.h"
#include "calc/ResultRows.h"
#include "tax/CaseComputation.h"

namespace kavrel {
namespace {

constexpr int kFailure = 2;

int Fail(const std::string& message) {
  std::fprintf(stderr, "kavrel-calc: %s\n", message.c_str());
  return kFailure;
}

int UsageError(const std::string& message) {
  Fail(message);
  std::fputs("Try 'kavrel-calc --help'.\n", stderr);
  return kFailure;
}

int RunSingleCase(const CalcRun& run) {
  TaxCase tax_case{};
  std::string error = CaseFromUtf8(run.Texts[0], run.Texts[1], run.Texts[2], tax_case);
  if (!error.empty()) return Fail(error);
  error = ValidationMessage(tax_case);
  if (!error.empty())
    return Fail("\xE5\x85\xA5\xE5\x8A\x9B\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC: " +
                error);  // 入力エラー (UTF-8)
  const ResultSlots slots =
      ComputeResultSlots(tax_case.SpouseText, tax_case.ChildrenText, tax_case.PropertyText);
  const std::string table = ResultTableText(slots);
  if (std::fwrite(table.data(), 1, table.size(), stdout) != table.size() ||
      std::fflush(stdout) != 0)
    return Fail("cannot write the results");
  for (const CalcRun::CaseOutput& output : run.CaseOutputs) {
    error = output(tax_case, slots);
    if (!error.empty()) return Fail(error);
  }
  return 0;
}

int Main(int argc, char** argv) {
  CalcRun run;
  const std::string error = ParseCalcArguments(argc - 1, argv + 1, run);
  if (!error.empty()) return UsageError(error);
  if (run.Help) {
    const std::string usage = CalcUsage();
    std::fwrite(usage.data(), 1, usage.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : kFailure;
  }
  if (run.Batch) {
    if (!run.Texts.empty()) return UsageError("--batch reads its cases from standard input only");
    if (!run.CaseOutputs.empty())
      return UsageError("the options for a single case do not combine with --batch");
    return RunBatch(stdin, stdout, stderr);
  }
  if (run.Texts.size() != 3)
    return UsageError("expected three texts, SPOUSE CHILDREN PROPERTY; got " +
                      std::to_string(run.Texts.size()));
  return RunSingleCase(run);
}

}  // namespace
}  // namespace kavrel

int main(int argc, char** argv) { return kavrel::Main(argc, argv); }
