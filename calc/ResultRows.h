// The ten results of a case as text for a terminal.
#pragma once

#include <string>

#include "tax/ResultSlots.h"

namespace kavrel {

// The result table as the window shows it, in UTF-8: one row per slot with
// its label, the value right-aligned in a column of seven digits and the unit
// "千円"; an empty line sets off the last row (the net tax), as the double
// gap does in the window.
std::string ResultTableText(const ResultSlots& slots);

// Appends the ten texts in slot order, separated by single spaces, and a line
// feed.
void AppendResultLine(const ResultSlots& slots, std::string& out);

}  // namespace kavrel
