// kavrel-scaling-probe: how far this machine lets work spread over its
// processors, whatever program does it, so that the sweep's parallel
// efficiency can be read against what the processors themselves give.
//
// Two kinds of work, each the same on every thread:
//   busy:    eight independent chains of integer steps, which keep a
//            processor's execution units full, as the sweep's batches of
//            cases do;
//   waiting: one chain of dependent steps, which leaves most units idle.
// Each kind runs on one thread, then on THREADS threads at once (all
// processors unless given). Prints, for each kind, one thread's time and
// the efficiency: one thread's time over the time until the last of the
// THREADS threads is done (1.00 when nothing is shared between processors).
// Where processors share execution units (hyperthreads of one core, in the
// machine or under a hypervisor), busy work falls well below waiting work.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005u;
constexpr std::uint64_t kIncrement = 1442695040888963407u;
volatile std::uint64_t g_sink = 0;

// One step of a chain: a multiply-add and a shift, whose next step waits on
// both.
inline std::uint64_t Step(std::uint64_t h) {
  h = h * kMultiplier + kIncrement;
  return h ^ (h >> 13);
}

std::uint64_t BusyWork() {
  constexpr int kChains = 8;
  std::uint64_t h[kChains] = {1, 2, 3, 4, 5, 6, 7, 8};
  for (long i = 0; i < 100'000'000; ++i)
    for (std::uint64_t& chain : h) chain = Step(chain);
  std::uint64_t sum = 0;
  for (std::uint64_t chain : h) sum += chain;
  return sum;
}

std::uint64_t WaitingWork() {
  std::uint64_t h = 1;
  for (long i = 0; i < 400'000'000; ++i) h = Step(h);
  return h;
}

// Seconds until all of `threads` threads have done `work` once.
double Run(std::uint64_t (*work)(), unsigned threads) {
  std::vector<std::uint64_t> results(threads);
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < threads; ++i)
    workers.emplace_back([&results, work, i] { results[i] = work(); });
  for (std::thread& worker : workers) worker.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Kept, so that the optimiser cannot drop the work.
  for (std::uint64_t result : results) g_sink = g_sink + result;
  return seconds;
}

void Report(const char* kind, std::uint64_t (*work)(), unsigned threads) {
  const double one = Run(work, 1);
  const double all = Run(work, threads);
  std::printf("%s work: one thread %.3f s, %u threads %.3f s, efficiency %.2f\n", kind, one,
              threads, all, one / all);
}

}  // namespace

// kavrel-scaling-probe [THREADS]
int main(int argc, char** argv) {
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  if (argc > 1) threads = static_cast<unsigned>(std::max(1, std::atoi(argv[1])));
  Report("busy", BusyWork, threads);
  Report("waiting", WaitingWork, threads);
  return 0;
}
