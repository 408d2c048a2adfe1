// The result command (compute the case, paint the table into the retained
// image) and a full repaint (clear, table, graph), on the real main window at
// a device pixel ratio of 1.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/Caption.h"
#include "app/TaxWindow.h"
#include "app/resources/Commands.h"
#include "platform/widgets/RetainedSurface.h"

namespace kavrel {
namespace {

void EnterTypicalCase(TTaxWindow& window) {
  SetTaxCaseField(window.TaxCase, 0, "1");
  SetTaxCaseField(window.TaxCase, 1, "2");
  SetTaxCaseField(window.TaxCase, 2, "100000");
}

void BM_ResultCommand(benchmark::State& state) {
  TTaxWindow window(nullptr, kMainTitle);
  EnterTypicalCase(window);
  for (auto _ : state) {
    window.Dispatch(CM_RESULT);
    benchmark::DoNotOptimize(window.DrawingArea().Image().constBits());
  }
}
BENCHMARK(BM_ResultCommand)->Unit(benchmark::kMicrosecond);

void BM_FullRepaint(benchmark::State& state) {
  TTaxWindow window(nullptr, kMainTitle);
  EnterTypicalCase(window);
  window.Dispatch(CM_RESULT);
  for (auto _ : state) {
    window.RepaintClientArea();
    benchmark::DoNotOptimize(window.DrawingArea().Image().constBits());
  }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kavrel

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
