// The computation of one case: the bare amounts in the extended format, and
// the amounts with their ten display texts. Inputs vary from one iteration to
// the next so that nothing can be folded or hoisted. After the runs the ratio
// of the two is printed; the goal is at most 2.0 (the texts cost no more than
// the computation). The same three are timed in our portable extended format
// (BM_Portable...) beside the build's own (on x86 the x87 unit, unless the
// build chose the portable one), with their ratios; the goal there is at most
// 3.0. Run with --benchmark_repetitions=N for steadier ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "tax/CaseComputation.h"
#include "tax/ExtendedPrecision.h"

namespace kavrel {
namespace {

struct Input {
  std::int32_t S, C, P;
};

const std::vector<Input>& Inputs() {
  static const std::vector<Input> inputs = [] {
    std::mt19937 random(1);
    std::uniform_int_distribution<int> spouse(0, 1), children(0, 10), property(1, 9999999);
    std::vector<Input> list(4096);
    for (Input& input : list) input = {spouse(random), children(random), property(random)};
    return list;
  }();
  return inputs;
}

// The computation timed: ComputeAmounts, or the same in the portable format.
using Computation = CaseAmounts (*)(std::int32_t, std::int32_t, std::int32_t);

template <Computation Compute>
void BM_Computation(benchmark::State& state) {
  const std::vector<Input>& inputs = Inputs();
  std::size_t i = 0;
  for (auto _ : state) {
    const Input& input = inputs[i++ & (inputs.size() - 1)];
    CaseAmounts amounts = Compute(input.S, input.C, input.P);
    benchmark::DoNotOptimize(amounts);
  }
}
BENCHMARK(BM_Computation<ComputeAmounts>)->Name("BM_Computation");
BENCHMARK(BM_Computation<ComputeAmountsIn<PortableExtended>>)->Name("BM_PortableComputation");

template <Computation Compute>
void BM_ComputationWithTexts(benchmark::State& state) {
  const std::vector<Input>& inputs = Inputs();
  ResultSlots slots;
  std::size_t i = 0;
  for (auto _ : state) {
    const Input& input = inputs[i++ & (inputs.size() - 1)];
    FillResultSlots(Compute(input.S, input.C, input.P), slots);
    benchmark::DoNotOptimize(slots);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComputationWithTexts<ComputeAmounts>)->Name("BM_ComputationWithTexts");
BENCHMARK(BM_ComputationWithTexts<ComputeAmountsIn<PortableExtended>>)
    ->Name("BM_PortableComputationWithTexts");

// The same work as a sweep does it: the amounts of kBatch cases first, then
// their texts, so that the processor overlaps the cases' computations
// instead of waiting on each one before its texts. An iteration is one batch;
// the time per case is printed after the runs.
constexpr int kBatch = 16;

template <Computation Compute>
void BM_ComputationWithTextsInBatches(benchmark::State& state) {
  const std::vector<Input>& inputs = Inputs();
  CaseAmounts amounts[kBatch];
  ResultSlots slots[kBatch];
  std::size_t i = 0;
  for (auto _ : state) {
    for (CaseAmounts& case_amounts : amounts) {
      const Input& input = inputs[i++ & (inputs.size() - 1)];
      case_amounts = Compute(input.S, input.C, input.P);
    }
    for (int k = 0; k < kBatch; ++k) FillResultSlots(amounts[k], slots[k]);
    benchmark::DoNotOptimize(slots);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComputationWithTextsInBatches<ComputeAmounts>)
    ->Name("BM_ComputationWithTextsInBatches");
BENCHMARK(BM_ComputationWithTextsInBatches<ComputeAmountsIn<PortableExtended>>)
    ->Name("BM_PortableComputationWithTextsInBatches");

// For comparison: the texts by the C library's fixed-point conversion.
void BM_ComputationWithLibraryTexts(benchmark::State& state) {
  const std::vector<Input>& inputs = Inputs();
  char texts[ResultSlots::kCount][32];
  std::size_t i = 0;
  for (auto _ : state) {
    const Input& input = inputs[i++ & (inputs.size() - 1)];
    const CaseAmounts amounts = ComputeAmounts(input.S, input.C, input.P);
    for (int slot = 0; slot < ResultSlots::kCount; ++slot)
      std::snprintf(texts[slot], sizeof texts[slot], "%.0f", amounts.Value[slot]);
    benchmark::DoNotOptimize(texts);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComputationWithLibraryTexts);

// Keeps the least time per iteration of each benchmark over its repetitions
// (the least disturbed by other work on the machine), or its mean when only
// aggregates are reported, besides printing them.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Each repetition, or only the means when the repetitions are not shown.
      const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
      if (run.run_type != Run::RT_Iteration && !mean) continue;
      const double time = run.GetAdjustedCPUTime();
      auto [entry, inserted] = least_.emplace(run.run_name.function_name, time);
      if (!inserted && time < entry->second) entry->second = time;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Least(const std::string& name) const {
    const auto found = least_.find(name);
    return found == least_.end() ? 0 : found->second;
  }

 private:
  std::map<std::string, double> least_;
};

}  // namespace
}  // namespace kavrel

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  kavrel::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double bare = reporter.Least("BM_Computation");
  const double with_texts = reporter.Least("BM_ComputationWithTexts");
  const double in_batches = reporter.Least("BM_ComputationWithTextsInBatches") / kavrel::kBatch;
  if (bare > 0 && with_texts > 0) {
    std::printf("bare %.1f ns, with texts %.1f ns\n", bare, with_texts);
    std::printf("computation with texts / bare computation: %.2f (goal at most 2.0)\n",
                with_texts / bare);
  }
  if (bare > 0 && in_batches > 0) {
    std::printf("with texts in batches of %d: %.1f ns a case, %.2f times the bare computation\n",
                kavrel::kBatch, in_batches, in_batches / bare);
  }
  const char* const own = std::is_same_v<kavrel::Extended, long double> ? "x87" : "portable";
  for (const char* name :
       {"Computation", "ComputationWithTexts", "ComputationWithTextsInBatches"}) {
    const double mine = reporter.Least(std::string("BM_") + name);
    const double portable = reporter.Least(std::string("BM_Portable") + name);
    if (mine > 0 && portable > 0)
      std::printf("%s: portable %.1f ns / %s %.1f ns = %.2f (goal at most 3.0)\n", name, portable,
                  own, mine, portable / mine);
  }
  return 0;
}
