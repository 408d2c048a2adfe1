#include "display/ResultTablePainter.h"

#include <algorithm>
#include <cstring>

#include <QStringList>

#include "display/ResultLayout.h"
#include "platform/paint/QtText.h"

namespace kavrel {
namespace {

using L = ResultLayout;

// The byte count of a value: its slot's length, never beyond the slot.
int ValueCount(const ResultSlots& results, int row) {
  return std::clamp<int>(results.ResultLen[row], 0, ResultSlots::kTextSize - 1);
}

void PaintRow(DeviceContext& dc, const ResultSlots& results, int row) {
  const int y = L::RowY[row];
  dc.TextOut(L::ColumnX[0], y, L::RowLabel[row], L::LabelLen[row]);
  dc.TextOut(L::ColumnX[1] + results.ResultOffset[row], y, results.ResultText[row],
             ValueCount(results, row));
  dc.TextOut(L::ColumnX[2], y, L::UnitText, L::kUnitLen);
}

}  // namespace

void PaintResultTable(DeviceContext& dc, const ResultSlots& results) {
  const GdiObject blue = DeviceContext::CreateSolidBrush(L::Blue);
  const GdiObject previous = dc.SelectObject(blue);
  dc.FillRect(L::Panel, blue);
  dc.SelectObject(previous);
  DeviceContext::DeleteObject(blue);

  dc.SetBkMode(OPAQUE);
  dc.SetBkColor(L::Blue);
  dc.SetTextColor(L::White);
  for (int row = 0; row < L::kRows - 1; ++row) PaintRow(dc, results, row);
  dc.SetTextColor(L::Yellow);
  PaintRow(dc, results, L::kRows - 1);
  dc.SetTextColor(L::Black);
}

QString ResultTableAccessibleText(const ResultSlots& results) {
  QStringList lines;
  const QString unit = FromCp932(L::UnitText);
  for (int row = 0; row < L::kRows; ++row) {
    const std::string_view label(L::RowLabel[row], static_cast<std::size_t>(L::LabelLen[row]));
    const std::size_t count = std::min(static_cast<std::size_t>(ValueCount(results, row)),
                                       strnlen(results.ResultText[row], ResultSlots::kTextSize));
    const std::string_view value(results.ResultText[row], count);
    lines << FromCp932(label) + ' ' + FromCp932(value) + ' ' + unit;
  }
  return lines.join('\n');
}

}  // namespace kavrel
