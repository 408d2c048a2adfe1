// --png FILE: the drawing area as it looks after the result and graph
// commands for the case, as a PNG picture. The picture program beside the
// calculator (calc/picture) draws it, so that the calculator itself loads no
// toolkit; the calculator writes it through the one safe writer.
#pragma once

#include <string>
#include <vector>

#include "calc/CalcRun.h"
#include "case/TaxCase.h"

namespace kavrel {

// True when the picture goes to standard output ("--png -"), which then
// carries the picture alone.
bool PictureToStandardOutput(const CalcRun& run);

// Has the picture of the case (whose texts are valid) drawn once, by the
// picture program under watch (calc/PictureProgram.h), checks that it is a
// whole PNG stream before anything is written (calc/OutputChecks.h), and
// writes it to each of `paths` in turn: "-" to standard output, any other path
// through SafeWrite (only a regular file is replaced, a failed write leaves
// the old file). Returns one message for each output that failed, or the
// one message why the picture cannot be drawn; empty when all were written.
std::vector<std::string> WritePictures(const TaxCase& tax_case,
                                       const std::vector<std::string>& paths);

// Whether `paths` names standard output ("-").
bool NamesStandardOutput(const std::vector<std::string>& paths);

// Writes `bytes` to each of `paths` in turn: "-" to standard output, any
// other path through SafeWrite. Returns one message for each that failed
// (`what` names the output on standard output: "picture"); empty when all
// were written.
std::vector<std::string> WriteOutputs(const std::vector<std::string>& paths,
                                      const std::string& bytes, const char* what);

}  // namespace kavrel
