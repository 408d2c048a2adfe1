// kavrel-sweep: computes every valid input (spouse 0-1, children 0-10,
// property 1-9,999,999) with its ten texts on all cores, checks on each case
// that every text fits seven digits and that the net tax never exceeds the
// property, and prints the cases per second per core. With --both (where
// long double is the x87 format) every case is computed in the x87 unit and
// in the portable extended format, and the two must give the same amounts,
// bit for bit, and the same ten texts. With --digest it also prints a digest
// of every case's amounts and texts, the same wherever the program gives the
// same answers (another processor's build against this one's). Exits 1 on
// the first case that fails a check.
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "tax/CaseComputation.h"
#include "tax/ExtendedPrecision.h"

namespace kavrel {
namespace {

constexpr std::int32_t kMaxProperty = 9999999;
// Properties a thread takes at a time (with every spouse and children
// value): small enough that the threads finish within a few milliseconds
// of each other, large enough that taking one costs nothing.
constexpr std::int32_t kBlock = 4096;
constexpr std::int32_t kBatch = 16;  // cases computed before their texts

struct Failure {
  std::int32_t S = 0, C = 0, P = 0;
  const char* What = "";
};

struct Shared {
  bool both = false;
  bool digest = false;
  std::atomic<std::uint64_t> digest_sum{0};
  std::atomic<std::int32_t> next_block{0};
  std::atomic<bool> failed{false};
  Failure failure;
  std::atomic<std::uint64_t> cases{0};
};

// The failed check, or nullptr.
const char* CaseFails(const CaseAmounts& amounts, const ResultSlots& slots) {
  bool fits = true;
  for (int i = 0; i < ResultSlots::kCount; ++i)
    fits &= slots.ResultLen[i] >= 1 && slots.ResultLen[i] <= ResultSlots::kDigitColumns &&
            slots.ResultText[i][0] != '-';
  if (!fits) return "a text does not fit seven digits";
  if (amounts.Value[9] > amounts.Value[0]) return "the net tax exceeds the property";
  return nullptr;
}

const char* FormatsDiffer(const CaseAmounts& x87, const ResultSlots& x87_slots,
                          const CaseAmounts& portable, const ResultSlots& portable_slots) {
  for (int i = 0; i < ResultSlots::kCount; ++i) {
    const auto length = static_cast<std::size_t>(x87_slots.ResultLen[i]);
    if (portable_slots.ResultLen[i] != x87_slots.ResultLen[i] ||
        std::memcmp(portable_slots.ResultText[i], x87_slots.ResultText[i], length + 1) != 0)
      return "the portable format shows another text";
    if (std::bit_cast<std::uint64_t>(portable.Value[i]) !=
        std::bit_cast<std::uint64_t>(x87.Value[i]))
      return "the portable format gives another amount";
  }
  return nullptr;
}

// The splitmix64 finaliser: every input bit moves about half the output bits.
std::uint64_t Mixed(std::uint64_t x) {
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// A case's amounts (their bits) and texts (at most seven bytes each, as
// CaseFails checked) with its inputs, mixed into one word; the digest of a
// sweep is the sum of its cases', so the order of the cases does not count.
std::uint64_t CaseDigest(std::int32_t s, std::int32_t c, std::int32_t p, const CaseAmounts& amounts,
                         const ResultSlots& slots) {
  std::uint64_t digest = static_cast<std::uint64_t>(s) << 40 | static_cast<std::uint64_t>(c) << 32 |
                         static_cast<std::uint32_t>(p);
  for (int i = 0; i < ResultSlots::kCount; ++i) {
    std::uint64_t text = 0;
    std::memcpy(&text, slots.ResultText[i], static_cast<std::size_t>(slots.ResultLen[i]));
    digest = Mixed(digest ^ std::bit_cast<std::uint64_t>(amounts.Value[i])) ^ text;
  }
  return Mixed(digest);
}

// The cases spouse s, children c, properties first..last (at most kBatch):
// the amounts of all before their texts, so that the computations of
// neighbouring cases overlap in the processor, which the texts of each case
// in between would keep apart. Records the first failure; adds the cases'
// digests to `digest` where the sweep asks for them.
bool BatchHolds(const Shared& shared, std::int32_t s, std::int32_t c, std::int32_t first,
                std::int32_t count, Failure& failure, std::uint64_t& digest) {
  CaseAmounts amounts[kBatch];
#if defined(KAVREL_HAS_X87_EXTENDED)
  CaseAmounts portable[kBatch];
  if (shared.both) {
    for (std::int32_t i = 0; i < count; ++i) {
      amounts[i] = ComputeAmountsIn<long double>(s, c, first + i);
      portable[i] = ComputeAmountsIn<PortableExtended>(s, c, first + i);
    }
  } else
#endif
  {
    for (std::int32_t i = 0; i < count; ++i) amounts[i] = ComputeAmounts(s, c, first + i);
  }
  for (std::int32_t i = 0; i < count; ++i) {
    ResultSlots slots;
    FillResultSlots(amounts[i], slots);
    const char* what = CaseFails(amounts[i], slots);
#if defined(KAVREL_HAS_X87_EXTENDED)
    if (what == nullptr && shared.both) {
      ResultSlots portable_slots;
      FillResultSlots(portable[i], portable_slots);
      what = FormatsDiffer(amounts[i], slots, portable[i], portable_slots);
    }
#endif
    if (what != nullptr) {
      failure = {s, c, first + i, what};
      return false;
    }
    if (shared.digest) digest += CaseDigest(s, c, first + i, amounts[i], slots);
  }
  return true;
}

// Takes blocks of properties until none is left; within a block the spouse
// and children vary slowest, as a person would walk the cases. Records when
// it found none left.
void Work(Shared& shared, std::chrono::steady_clock::time_point& done) {
  std::uint64_t cases = 0;
  std::uint64_t digest = 0;
  while (!shared.failed.load(std::memory_order_relaxed)) {
    const std::int32_t first = shared.next_block.fetch_add(kBlock) + 1;
    if (first > kMaxProperty) break;
    const std::int32_t last = std::min(first + kBlock - 1, kMaxProperty);
    for (std::int32_t s = 0; s <= 1; ++s) {
      for (std::int32_t c = 0; c <= 10; ++c) {
        for (std::int32_t batch = first; batch <= last; batch += kBatch) {
          Failure failure;
          if (!BatchHolds(shared, s, c, batch, std::min(kBatch, last - batch + 1), failure,
                          digest)) {
            if (!shared.failed.exchange(true)) shared.failure = failure;
            done = std::chrono::steady_clock::now();
            return;
          }
        }
        cases += static_cast<std::uint64_t>(last - first + 1);
      }
    }
  }
  shared.cases += cases;
  shared.digest_sum += digest;
  done = std::chrono::steady_clock::now();
}

int Sweep(unsigned threads, bool both, bool digest) {
  Shared shared;
  shared.both = both;
  shared.digest = digest;
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::chrono::steady_clock::time_point> done(threads);
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < threads; ++i)
    workers.emplace_back(Work, std::ref(shared), std::ref(done[i]));
  for (std::thread& worker : workers) worker.join();
  const auto end = std::chrono::steady_clock::now();
  const double seconds = std::chrono::duration<double>(end - start).count();
  // How long the first thread to run out of work waited for the last.
  const double spread =
      std::chrono::duration<double>(end - *std::min_element(done.begin(), done.end())).count();
  if (shared.failed) {
    std::printf("FAILED at spouse %d, children %d, property %d: %s\n", shared.failure.S,
                shared.failure.C, shared.failure.P, shared.failure.What);
    return 1;
  }
  const std::uint64_t cases = shared.cases;
  std::printf("%llu cases%s on %u threads in %.3f s: %.2f million cases/s per core\n",
              static_cast<unsigned long long>(cases),
              both ? ", each in both extended formats with the same amounts and texts," : "",
              threads, seconds, static_cast<double>(cases) / seconds / threads / 1e6);
  std::printf("the first thread out of work waited %.1f ms for the last (%.2f%% of the run)\n",
              spread * 1e3, spread / seconds * 100);
  if (digest)
    std::printf("digest of every case's amounts and texts: %016llx\n",
                static_cast<unsigned long long>(shared.digest_sum.load()));
  if (cases != 2ull * 11 * kMaxProperty) {
    std::printf("FAILED: expected %llu cases\n", 2ull * 11 * kMaxProperty);
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace kavrel

// kavrel-sweep [--both] [--digest] [THREADS]: all cores unless THREADS is
// given.
int main(int argc, char** argv) {
  bool both = false;
  bool digest = false;
  int arg = 1;
  if (arg < argc && std::strcmp(argv[arg], "--both") == 0) {
    both = true;
    ++arg;
  }
  if (arg < argc && std::strcmp(argv[arg], "--digest") == 0) {
    digest = true;
    ++arg;
  }
#if !defined(KAVREL_HAS_X87_EXTENDED)
  if (both) {
    std::fprintf(stderr, "kavrel-sweep: --both needs long double in the x87 format\n");
    return 2;
  }
#endif
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  if (arg < argc) threads = static_cast<unsigned>(std::max(1, std::atoi(argv[arg])));
  return kavrel::Sweep(threads, both, digest);
}
