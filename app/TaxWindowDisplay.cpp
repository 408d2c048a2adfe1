// TTaxWindow: the result and graph commands and their painting.
#include "app/TaxWindow.h"

#include <QImage>

#include "display/GraphPainter.h"
#include "display/ResultTablePainter.h"
#include "display/ResultTableText.h"
#include "display/TextCellWarmup.h"
#include "platform/widgets/RetainedSurface.h"
#include "tax/CaseComputation.h"
#include "tax/RateSchedule.h"

namespace kavrel {

// Turns the entered case into result slots and paints them as a table and a graph. CmResult draws
// only the table, so an earlier graph stays on screen until CmGraph or a full Paint redraws it
// from the current slots. PaintResultTable and PaintGraph draw nothing while NoResult is set.
double TTaxWindow::TaxOnShare(double share) { return kavrel::TaxOnShare(share); }

void TTaxWindow::CmResult() {
  ResultSlots = ComputeResultSlots(TaxCase.SpouseText, TaxCase.ChildrenText, TaxCase.PropertyText);
  ResultCase = TaxCase;
  // Must precede the calls below: UpdateOutputActions enables actions by it, and PaintResultTable
  // returns early while it is set.
  NoResult = 0;
  UpdateOutputActions();
  UpdateAccessibleDescription();
  ShowResultTable();
}

void TTaxWindow::CmGraph() { ShowGraph(); }

void TTaxWindow::Paint(DeviceContext& dc) {
  PaintResultTable(dc);
  PaintGraph(dc);
}

void TTaxWindow::PaintResultTable(DeviceContext& dc) {
  if (NoResult) return;
  kavrel::PaintResultTable(dc, ResultSlots);
}

void TTaxWindow::ShowResultTable() {
  auto dc = GetDC();
  PaintResultTable(*dc);
  ReleaseDC(std::move(dc));
}

void TTaxWindow::PaintGraph(DeviceContext& dc) {
  if (NoResult) return;
  kavrel::PaintGraph(dc, ResultSlots);
  // Remembers which slots the drawn graph shows, since CmResult may replace ResultSlots without
  // redrawing it; PageContent prints this copy.
  graph_shown_ = ResultSlots;
}

void TTaxWindow::PaintGraphBars(DeviceContext& dc, std::int16_t x, std::int16_t y) {
  kavrel::PaintGraphBars(dc, ResultSlots, x, y);
}

void TTaxWindow::ShowGraph() {
  auto dc = GetDC();
  PaintGraph(*dc);
  ReleaseDC(std::move(dc));
}

void TTaxWindow::PrepareTextCells() {
  const QImage& area = surface_->Image();
  // Shares the drawing area's format and pixel ratio, while its retained image stays untouched.
  QImage scratch(1, 1, area.format());
  scratch.setDevicePixelRatio(area.devicePixelRatio());
  DeviceContext dc(scratch);
  WarmTextCells(dc);
}

void TTaxWindow::UpdateAccessibleDescription() {
  const QString text = ResultTableAccessibleText(ResultSlots);
  if (surface_->accessibleDescription() != text) surface_->setAccessibleDescription(text);
}

}  // namespace kavrel
