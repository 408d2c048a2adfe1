// TTaxWindow: the result and graph commands and their painting.
#include "app/TaxWindow.h"

#include "tax/CaseComputation.h"
#include "tax/RateSchedule.h"

namespace kavrel {

double TTaxWindow::TaxOnShare(double share) { return kavrel::TaxOnShare(share); }

void TTaxWindow::CmResult() {
  ResultSlots = ComputeResultSlots(TaxCase.SpouseText, TaxCase.ChildrenText, TaxCase.PropertyText);
  NoResult = 0;
  ShowResultTable();
}

void TTaxWindow::CmGraph() { ShowGraph(); }

// In progress: the painters arrive with the result table and graph.
void TTaxWindow::Paint(DeviceContext&) {}
void TTaxWindow::PaintResultTable(DeviceContext&) {}
void TTaxWindow::ShowResultTable() {}
void TTaxWindow::PaintGraph(DeviceContext&) {}
void TTaxWindow::PaintGraphBars(DeviceContext&, std::int16_t, std::int16_t) {}
void TTaxWindow::ShowGraph() {}
void TTaxWindow::UpdateAccessibleDescription() {}

}  // namespace kavrel
