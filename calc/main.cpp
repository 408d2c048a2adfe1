// kavrel-calc: the computation of the result command for terminals and
// scripts.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "calc/Batch.h"
#include "calc/CalcOptions.h"
#include "calc/CaseTexts.h"
#include "calc/OutputFormat.h"
#include "calc/PdfOutput.h"
#include "calc/PngOutput.h"
#include "calc/ResultRows.h"
#include "platform/files/StandardDescriptors.h"
#include "platform/text/TextEscapes.h"
#include "platform/text/Translation.h"
#include "tax/CaseComputation.h"

namespace kavrel {
namespace {

constexpr int kFailure = 2;

// Every message goes out with its control bytes escaped, whatever it quotes.
int Fail(const std::string& message) {
  const std::string line = "kavrel-calc: " + EscapedControls(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  return kFailure;
}

int UsageError(const std::string& message) {
  Fail(message);
  std::fputs(Tr("Try 'kavrel-calc --help'.\n"), stderr);
  return kFailure;
}

// Writes `text` to standard output; a failure is reported as `failure`.
int Print(const std::string& text, const char* failure) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
    return Fail(failure);
  return 0;
}

// The single case in the formats for programs: its row after the header,
// whether it could be computed or not.
int PrintCaseRow(const CalcRun& run, const CaseError& error, const ResultSlots* results) {
  const std::string_view texts[3] = {run.Texts[0], run.Texts[1], run.Texts[2]};
  std::string out;
  AppendHeader(run.Output, out);
  AppendRow(run.Output, CaseRow{texts, results, error.Message, error.Code}, out);
  return Print(out, Tr("cannot write the results"));
}

int RunSingleCase(const CalcRun& run) {
  const bool text = run.Output.Format == OutputFormat::kText;
  const bool table = !PictureToStandardOutput(run) && !PdfToStandardOutput(run);
  // A case that cannot be computed: in the text format (and whenever
  // standard output carries the picture) a message on standard error, else
  // its row.
  const auto refuse = [&](const CaseError& error, const std::string& prefix) {
    if (text || !table) return Fail(prefix + error.Message);
    PrintCaseRow(run, error, nullptr);
    return kFailure;
  };
  TaxCase tax_case{};
  CaseError error = CaseFromUtf8(run.Texts[0], run.Texts[1], run.Texts[2], tax_case);
  if (error) return refuse(error, "");
  error = ValidationError(tax_case);
  if (error) return refuse(error, Tr("input error: "));
  const ResultSlots slots =
      ComputeResultSlots(tax_case.SpouseText, tax_case.ChildrenText, tax_case.PropertyText);
  if (table) {
    const int status = text ? Print(ResultTableText(slots), Tr("cannot write the results"))
                            : PrintCaseRow(run, {}, &slots);
    if (status != 0) return status;
  }
  int status = 0;
  for (const std::string& failure : WritePictures(tax_case, run.PicturePaths))
    status = Fail(failure);
  for (const std::string& failure : WritePdfs(tax_case, run.PdfPaths)) status = Fail(failure);
  return status;
}

int Main(int argc, char** argv) {
  CalcRun run;
  const std::string error = ParseCalcArguments(argc - 1, argv + 1, run);
  if (!error.empty()) return UsageError(error);
  if (run.Help) return Print(CalcUsage(), Tr("cannot write the help"));
  if (run.Version)
    return Print("kavrel-calc (Kavrel) " KAVREL_VERSION "\n", Tr("cannot write the version"));
  if (run.OutputOptionGiven && run.Output.Format != OutputFormat::kCsv &&
      run.Output.Format != OutputFormat::kTsv)
    return UsageError(Tr("--encoding and --header are for --format=csv and tsv only"));
  if (run.Batch) {
    if (!run.Texts.empty())
      return UsageError(Tr("--batch reads its cases from standard input only"));
    if (!run.PicturePaths.empty() || !run.PdfPaths.empty())
      return UsageError(Tr("the options for a single case do not combine with --batch"));
    return RunBatch(STDIN_FILENO, stdout, stderr, run.Output);
  }
  if (PictureToStandardOutput(run) && PdfToStandardOutput(run))
    return UsageError(Tr("--png - and --pdf - do not combine (standard output takes one file)"));
  if (run.Texts.size() != 3)
    return UsageError(Fill(Tr("expected three texts, SPOUSE CHILDREN PROPERTY; got %s"),
                           {std::to_string(run.Texts.size())}));
  return RunSingleCase(run);
}

}  // namespace
}  // namespace kavrel

int main(int argc, char** argv) {
  kavrel::OpenClosedStandardDescriptors();
  kavrel::SetUpMessageLanguage();
  return kavrel::Main(argc, argv);
}
