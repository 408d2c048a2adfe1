// What one run of kavrel-calc is asked to do, as its arguments say.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "case/TaxCase.h"
#include "tax/ResultSlots.h"

namespace kavrel {

struct CalcRun {
  bool Help = false;
  bool Batch = false;
  // The texts of the single case, as typed (UTF-8), in argument order.
  std::vector<std::string> Texts;
  // Further outputs of a single case that options ask for, run in order after
  // the table has been printed. Each returns an empty string on success, else
  // the message why it failed (the run then ends with status 2).
  using CaseOutput = std::function<std::string(const TaxCase&, const ResultSlots&)>;
  std::vector<CaseOutput> CaseOutputs;
};

}  // namespace kavrel
