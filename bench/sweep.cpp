// kavrel-sweep: computes every valid input (spouse 0-1, children 0-10,
// property 1-9,999,999) with its ten texts on all cores, checks on each case
// that every text fits seven digits and that the net tax never exceeds the
// property, and prints the cases per second per core. Exits 1 on the first
// case that fails a check.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "tax/CaseComputation.h"

namespace kavrel {
namespace {

constexpr std::int32_t kMaxProperty = 9999999;
constexpr std::int32_t kBlock = 100000;  // properties a thread takes at a time
constexpr std::int32_t kBatch = 16;      // cases computed before their texts

struct Failure {
  std::int32_t S = 0, C = 0, P = 0;
};

struct Shared {
  std::atomic<std::int32_t> next_block{0};
  std::atomic<bool> failed{false};
  Failure failure;
  std::atomic<std::uint64_t> cases{0};
};

bool CaseHolds(const CaseAmounts& amounts) {
  ResultSlots slots;
  FillResultSlots(amounts, slots);
  bool fits = true;
  for (int i = 0; i < ResultSlots::kCount; ++i)
    fits &= slots.ResultLen[i] >= 1 && slots.ResultLen[i] <= ResultSlots::kDigitColumns &&
            slots.ResultText[i][0] != '-';
  return fits && amounts.Value[9] <= amounts.Value[0];
}

// Takes blocks of properties until none is left; within a block the spouse
// and children vary slowest, as a person would walk the cases. The amounts
// of kBatch cases are computed before their texts: the computations of
// neighbouring cases then overlap in the processor, which the texts of each
// case in between would keep apart.
void Work(Shared& shared) {
  std::uint64_t cases = 0;
  while (!shared.failed.load(std::memory_order_relaxed)) {
    const std::int32_t first = shared.next_block.fetch_add(kBlock) + 1;
    if (first > kMaxProperty) break;
    const std::int32_t last = std::min(first + kBlock - 1, kMaxProperty);
    for (std::int32_t s = 0; s <= 1; ++s) {
      for (std::int32_t c = 0; c <= 10; ++c) {
        for (std::int32_t batch = first; batch <= last; batch += kBatch) {
          const std::int32_t count = std::min(kBatch, last - batch + 1);
          CaseAmounts amounts[kBatch];
          for (std::int32_t i = 0; i < count; ++i) amounts[i] = ComputeAmounts(s, c, batch + i);
          for (std::int32_t i = 0; i < count; ++i) {
            if (!CaseHolds(amounts[i])) {
              if (!shared.failed.exchange(true)) shared.failure = {s, c, batch + i};
              return;
            }
          }
        }
        cases += static_cast<std::uint64_t>(last - first + 1);
      }
    }
  }
  shared.cases += cases;
}

int Sweep(unsigned threads) {
  Shared shared;
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < threads; ++i) workers.emplace_back(Work, std::ref(shared));
  for (std::thread& worker : workers) worker.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (shared.failed) {
    std::printf("FAILED at spouse %d, children %d, property %d\n", shared.failure.S,
                shared.failure.C, shared.failure.P);
    return 1;
  }
  const std::uint64_t cases = shared.cases;
  std::printf("%llu cases on %u threads in %.3f s: %.2f million cases/s per core\n",
              static_cast<unsigned long long>(cases), threads, seconds,
              static_cast<double>(cases) / seconds / threads / 1e6);
  if (cases != 2ull * 11 * kMaxProperty) {
    std::printf("FAILED: expected %llu cases\n", 2ull * 11 * kMaxProperty);
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace kavrel

// kavrel-sweep [THREADS]: all cores unless THREADS is given.
int main(int argc, char** argv) {
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  if (argc > 1) threads = static_cast<unsigned>(std::max(1, std::atoi(argv[1])));
  return kavrel::Sweep(threads);
}
