// What one run of kavrel-calc is asked to do, as its arguments say.
#pragma once

#include <string>
#include <vector>

#include "calc/OutputFormat.h"

namespace kavrel {

struct CalcRun {
  bool Help = false;
  bool Version = false;
  bool Batch = false;
  OutputStyle Output;
  // --encoding or --header was given: only for csv and tsv.
  bool OutputOptionGiven = false;
  // The texts of the single case, as typed (UTF-8), in argument order.
  std::vector<std::string> Texts;
  // Where the picture of the single case goes, in argument order; "-" is
  // standard output.
  std::vector<std::string> PicturePaths;
  // The same for the result's page as a PDF (--pdf).
  std::vector<std::string> PdfPaths;
};

}  // namespace kavrel
