// The body of TaxOnShare, inline for the case computation, which calls it
// twice a case: the compiler can then overlap the spouse's and the child's
// taxes. TaxOnShare (RateSchedule.h) is the contract; this is the same
// function, in each extended format.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>
#include <cstdint>
#include <type_traits>

#include "tax/ExtendedPrecision.h"

namespace kavrel::schedule {

// Bounds and subtrahends are whole numbers, exact in single precision; the
// rates 0.50 and 0.25 are exact in single precision; the others are the
// doubles nearest to their decimals (0.70 is 0.69999999999999995559...).
struct Bracket {
  double Rate;
  float Subtrahend;
};

// The brackets from the bottom: kBrackets[k] applies to a share that exceeds
// exactly the k lowest bounds. The lowest bracket subtracts nothing; taking
// 0 from the rounded product leaves it unchanged, so one formula serves all.
inline constexpr int kBoundCount = 12;
inline constexpr float kLowerBounds[kBoundCount] = {7000.0f,   14000.0f,  25000.0f,  40000.0f,
                                                    65000.0f,  100000.0f, 150000.0f, 200000.0f,
                                                    270000.0f, 350000.0f, 450000.0f, 1000000.0f};
inline constexpr Bracket kBrackets[kBoundCount + 1] = {
    {0.10, 0.0f},     {0.15, 350.0f},   {0.20, 1050.0f},   {0.25f, 2300.0f},  {0.30, 4300.0f},
    {0.35, 7550.0f},  {0.40, 12550.0f}, {0.45, 20050.0f},  {0.50f, 30050.0f}, {0.55, 43550.0f},
    {0.60, 61050.0f}, {0.65, 83550.0f}, {0.70, 133550.0f},
};

// The number of bounds the share strictly exceeds. The bounds ascend, so
// these are the lowest ones, and the count is the index of the bracket; it is
// found without a data-dependent branch (two bounds at a time with SSE2).
inline int ExceededBounds(double share) {
#if defined(__SSE2__)
  alignas(16) static constexpr double kBounds[kBoundCount] = {
      kLowerBounds[0], kLowerBounds[1], kLowerBounds[2],  kLowerBounds[3],
      kLowerBounds[4], kLowerBounds[5], kLowerBounds[6],  kLowerBounds[7],
      kLowerBounds[8], kLowerBounds[9], kLowerBounds[10], kLowerBounds[11]};
  const __m128d value = _mm_set1_pd(share);
  __m128i count = _mm_setzero_si128();
  for (int i = 0; i < kBoundCount; i += 2) {
    // Each lane of the comparison is all ones (−1) where the share is greater.
    const __m128d greater = _mm_cmpgt_pd(value, _mm_load_pd(kBounds + i));
    count = _mm_sub_epi64(count, _mm_castpd_si128(greater));
  }
  count = _mm_add_epi64(count, _mm_unpackhi_epi64(count, count));
  return _mm_cvtsi128_si32(count);  // the low half of the count (at most 12)
#else
  int exceeded = 0;
  for (float bound : kLowerBounds) exceeded += share > static_cast<double>(bound) ? 1 : 0;
  return exceeded;
#endif
}

// For the portable format, the rates converted (exactly) to it and the
// subtrahends as whole numbers, at compile time.
struct PortableBrackets {
  PortableExtended Rate[kBoundCount + 1];
  std::uint32_t Subtrahend[kBoundCount + 1];
};

inline constexpr PortableBrackets kPortableBrackets = [] {
  PortableBrackets brackets{};
  for (int k = 0; k <= kBoundCount; ++k) {
    brackets.Rate[k] = PortableExtended(kBrackets[k].Rate);
    brackets.Subtrahend[k] = static_cast<std::uint32_t>(kBrackets[k].Subtrahend);
  }
  return brackets;
}();

// What PortableExtended::ProductMinusToDouble requires of the schedule, for
// every share of magnitude 2^-900 to 2^60 (and zero): no rate's product
// rounds up to a power of two; the lowest bracket subtracts nothing; and in
// the others (shares above their lower bound, so positive) the product as
// rounded, at least that of the bound since rounding keeps the order, is
// no less than the subtrahend. The products stay below 0.7 × 2^60.
inline constexpr bool kPortableStepApplies = [] {
  if (kPortableBrackets.Subtrahend[0] != 0) return false;
  for (int k = 0; k <= kBoundCount; ++k) {
    const PortableExtended& rate = kPortableBrackets.Rate[k];
    if (!(rate > PortableExtended()) || PortableExtended::ProductRoundingMayCarry(rate))
      return false;
    if (k > 0 && PortableExtended(static_cast<double>(kLowerBounds[k - 1])) * rate <
                     PortableExtended(static_cast<double>(kPortableBrackets.Subtrahend[k])))
      return false;
  }
  return true;
}();
static_assert(kPortableStepApplies);

// The portable format's tax by its operations one by one, for the shares
// the one step does not take: out of line, as none of the computation's
// shares gets there.
double PortableTaxByOperations(double share, int bracket);

// TaxOnShare with its steps in the extended format E: `Extended`, or either
// of the two formats when they are compared. The x87 unit converts a double
// or a float as it loads it, for nothing (and loads its own 80-bit format
// more slowly); the portable format takes its constants ready-made and does
// the product, the subtraction and the conversion as one step.
template <class E>
[[gnu::always_inline]] inline double TaxOnShareIn(double share) {
  const int k = ExceededBounds(share);
  if constexpr (std::is_same_v<E, long double>) {
    const E product = static_cast<E>(share) * static_cast<E>(kBrackets[k].Rate);
    const E difference = product - static_cast<E>(kBrackets[k].Subtrahend);
    return static_cast<double>(difference);
  } else {
    static_assert(std::is_same_v<E, PortableExtended>);
    // Zero, or a magnitude from 2^-900 to 2^60 (by the bits: positive
    // doubles order as their bits do).
    constexpr std::uint64_t kLeast = std::bit_cast<std::uint64_t>(0x1p-900);
    constexpr std::uint64_t kMost = std::bit_cast<std::uint64_t>(0x1p60);
    const std::uint64_t magnitude = std::bit_cast<std::uint64_t>(share) << 1 >> 1;
    if ((magnitude - kLeast > kMost - kLeast) & (magnitude != 0)) [[unlikely]]
      return PortableTaxByOperations(share, k);
    return PortableExtended::ProductMinusToDouble(share, kPortableBrackets.Rate[k],
                                                  kPortableBrackets.Subtrahend[k]);
  }
}

inline double TaxOnShare(double share) { return TaxOnShareIn<Extended>(share); }

}  // namespace kavrel::schedule
