// --pdf FILE: the result's page of the case as a PDF, the page the window's
// PDFとして保存 writes, drawn by the picture program (calc/picture) and
// written through the one safe writer, as --png is. Dated today in the local
// time zone, or by SOURCE_DATE_EPOCH (seconds since the epoch, its day in
// UTC, also the PDF's creation time) when that is set, so that the same case
// gives the same bytes.
#pragma once

#include <string>
#include <vector>

#include "calc/CalcRun.h"
#include "case/TaxCase.h"

namespace kavrel {

// True when the PDF goes to standard output ("--pdf -").
bool PdfToStandardOutput(const CalcRun& run);

// Has the page of the case (whose texts are valid) drawn once and writes it
// to each of `paths` in turn, as WritePictures does. Returns one message for
// each output that failed, or the one message why there is no page (a
// SOURCE_DATE_EPOCH that is no number of seconds among them); empty when
// all were written.
std::vector<std::string> WritePdfs(const TaxCase& tax_case, const std::vector<std::string>& paths);

}  // namespace kavrel
