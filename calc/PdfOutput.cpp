/*
 * Records each --pdf path while options are applied, and later turns one case into one PDF.
 * WritePdfs settles the date, has the picture program draw the page once and hands the same bytes
 * to WriteOutputs for every path. A bad date or a failed run returns as the only message, before
 * any path is written.
 */
#include "calc/PdfOutput.h"

#include <cstdlib>
#include <ctime>

#include "calc/CalcOptions.h"
#include "calc/OutputChecks.h"
#include "calc/PictureProgram.h"
#include "calc/PngOutput.h"
#include "platform/text/Translation.h"

namespace kavrel {
namespace {

bool IsDigits(const char* text) {
  // The loop below would accept an empty string, so a SOURCE_DATE_EPOCH set to nothing is refused,
  // not treated as unset.
  if (*text == '\0') return false;
  for (; *text != '\0'; ++text)
    if (*text < '0' || *text > '9') return false;
  return true;
}

std::string ApplyPdf(CalcRun& run, const char* argument) {
  const std::string path = argument;
  if (path.empty()) return Tr("option --pdf needs a file name");
  // Looks at the paths stored so far, so it must precede push_back: otherwise the first "-" would
  // find itself.
  if (path == "-" && PdfToStandardOutput(run))
    return Tr("--pdf - may be given once (standard output takes one PDF)");
  run.PdfPaths.push_back(path);
  return {};
}

const CalcOptionRegistration kPdf{
    {"--pdf", "FILE", KAVREL_TR_NOOP("also save the result's page (A4) as a PDF (- for stdout)"),
     &ApplyPdf}};

}  // namespace

bool PdfToStandardOutput(const CalcRun& run) { return NamesStandardOutput(run.PdfPaths); }

std::vector<std::string> WritePdfs(const TaxCase& tax_case, const std::vector<std::string>& paths) {
  if (paths.empty()) return {};
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch != nullptr && !IsDigits(epoch))
    return {Tr("SOURCE_DATE_EPOCH is not a number of seconds")};
  const std::string seconds = epoch != nullptr ? epoch : std::to_string(std::time(nullptr));
  std::string pdf;
  std::string error =
      RunPictureProgram({"--pdf", seconds, epoch != nullptr ? "utc" : "local", tax_case.SpouseText,
                         tax_case.ChildrenText, tax_case.PropertyText},
                        &PdfCheck, pdf);
  if (!error.empty()) return {std::move(error)};
  return WriteOutputs(paths, pdf, KAVREL_TR_NOOP("PDF"));
}

}  // namespace kavrel
