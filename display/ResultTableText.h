// The result table as text, for the clipboard and assistive technology:
// each row's label, value and unit exactly as the table paints them.
#pragma once

#include <array>

#include <QString>

#include "tax/ResultSlots.h"

namespace kavrel {

struct ResultRowText {
  QString Label;
  QString Value;  // the bytes the table draws, up to the slot's NUL
  QString Unit;   // "千円"
};

// The ten rows in slot order.
std::array<ResultRowText, ResultSlots::kCount> ResultTableRows(const ResultSlots& results);

// One row a line, "label TAB value TAB unit", each line ended by a line feed.
QString ResultTablePlainText(const ResultSlots& results);

// The table as text for assistive technology: ten lines "label value unit",
// in row order.
QString ResultTableAccessibleText(const ResultSlots& results);

// A UTF-8 HTML document holding the rows as a table of three columns, the
// values right-aligned, for word processors and spreadsheets.
QString ResultTableHtml(const ResultSlots& results);

}  // namespace kavrel
