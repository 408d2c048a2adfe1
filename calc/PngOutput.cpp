/*
 * Records --png paths while options are applied, and later has one picture drawn and delivered to
 * them. WritePictures holds the checked bytes in memory before WriteOutputs sends them to each
 * path, so a failed drawing touches no output. NamesStandardOutput and WriteOutputs work on plain
 * lists of paths and bytes, and the PDF output uses them too.
 */
#include "calc/PngOutput.h"

#include <cstdio>

#include "calc/CalcOptions.h"
#include "calc/OutputChecks.h"
#include "calc/PictureProgram.h"
#include "platform/files/SafeWrite.h"
#include "platform/text/TextEscapes.h"
#include "platform/text/Translation.h"

namespace kavrel {
namespace {

std::string ApplyPng(CalcRun& run, const char* argument) {
  const std::string path = argument;
  if (path.empty()) return Tr("option --png needs a file name");
  if (path == "-" && PictureToStandardOutput(run))
    return Tr("--png - may be given once (standard output takes one picture)");
  run.PicturePaths.push_back(path);
  return {};
}

const CalcOptionRegistration kPng{
    {"--png", "FILE", KAVREL_TR_NOOP("also save the table and graph as a PNG (- for stdout)"),
     &ApplyPng}};

}  // namespace

namespace {

// `what` arrives untranslated and is used only for standard output; a file's message names its
// path instead.
std::string WriteOutput(const std::string& path, const std::string& bytes, const char* what) {
  if (path == "-") {
    // fwrite may leave bytes in stdio's buffer, so a full disk can show only at fflush; both must
    // succeed.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0)
      return Fill(Tr("cannot write the %s to standard output"), {Tr(what)});
    return {};
  }
  const SafeWriteResult result = SafeWrite(path, bytes);
  if (!result.Ok) return Fill(Tr("cannot write %s: %s"), {EscapedEcho(path), result.Reason});
  return {};
}

}  // namespace

bool NamesStandardOutput(const std::vector<std::string>& paths) {
  for (const std::string& path : paths)
    if (path == "-") return true;
  return false;
}

std::vector<std::string> WriteOutputs(const std::vector<std::string>& paths,
                                      const std::string& bytes, const char* what) {
  std::vector<std::string> failures;
  for (const std::string& path : paths) {
    // A failure does not end the loop: with three paths and the second failing, the first and
    // third are written and one message returns.
    std::string failure = WriteOutput(path, bytes, what);
    if (!failure.empty()) failures.push_back(std::move(failure));
  }
  return failures;
}

bool PictureToStandardOutput(const CalcRun& run) { return NamesStandardOutput(run.PicturePaths); }

std::vector<std::string> WritePictures(const TaxCase& tax_case,
                                       const std::vector<std::string>& paths) {
  if (paths.empty()) return {};
  std::string png;
  std::string error = RunPictureProgram(
      {tax_case.SpouseText, tax_case.ChildrenText, tax_case.PropertyText}, &PngCheck, png);
  if (!error.empty()) return {std::move(error)};
  return WriteOutputs(paths, png, KAVREL_TR_NOOP("picture"));
}

}  // namespace kavrel
