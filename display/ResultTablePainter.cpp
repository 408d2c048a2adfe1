/*
 * Paints the result table into a device context: the blue panel first, then each row as three text
 * runs placed by ResultLayout's tables. The rows take their text colour from the context, so it is
 * set before the rows that use it.
 */
#include "display/ResultTablePainter.h"

#include <algorithm>

#include "display/ResultLayout.h"

namespace kavrel {
namespace {

using L = ResultLayout;

void PaintRow(DeviceContext& dc, const ResultSlots& results, int row) {
  const int y = L::RowY[row];
  dc.TextOut(L::ColumnX[0], y, L::RowLabel[row], L::LabelLen[row]);
  dc.TextOut(L::ColumnX[1] + results.ResultOffset[row], y, results.ResultText[row],
             ValueByteCount(results, row));
  dc.TextOut(L::ColumnX[2], y, L::UnitText, L::kUnitLen);
}

}  // namespace

// A stored length of -3 gives 0 and one of 12 gives kTextSize - 1.
int ValueByteCount(const ResultSlots& results, int row) {
  return std::clamp<int>(results.ResultLen[row], 0, ResultSlots::kTextSize - 1);
}

void PaintResultTable(DeviceContext& dc, const ResultSlots& results) {
  const GdiObject blue = DeviceContext::CreateSolidBrush(L::Blue);
  const GdiObject previous = dc.SelectObject(blue);
  dc.FillRect(L::Panel, blue);
  // Deselected before deletion, as DeleteObject refuses a selected object.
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

}  // namespace kavrel
