// The body of TaxOnShare, inline for the case computation, which calls it
// twice a case: the compiler can then overlap the spouse's and the child's
// taxes. TaxOnShare (RateSchedule.h) is the contract; this is the same
// function, in each extended format.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  return static_cast<int>(_mm_cvtsi128_si64(count));
#else
  int exceeded = 0;
  for (float bound : kLowerBounds) exceeded += share > static_cast<double>(bound) ? 1 : 0;
  return exceeded;
#endif
}

// The rates and subtrahends converted (exactly) to the extended format E
// once, at compile time.
template <class E>
struct BracketsIn {
  E Rate[kBoundCount + 1];
  E Subtrahend[kBoundCount + 1];
};

template <class E>
inline constexpr BracketsIn<E> kBracketsIn = [] {
  BracketsIn<E> brackets{};
  for (int k = 0; k <= kBoundCount; ++k) {
    brackets.Rate[k] = static_cast<E>(kBrackets[k].Rate);
    brackets.Subtrahend[k] = static_cast<E>(kBrackets[k].Subtrahend);
  }
  return brackets;
}();

// TaxOnShare with its steps in the extended format E: `Extended`, or either
// of the two formats when they are compared. The x87 unit converts a double
// or a float as it loads it, for nothing (and loads its own 80-bit format
// more slowly); the portable format takes its constants ready-made.
template <class E>
double TaxOnShareIn(double share) {
  const int k = ExceededBounds(share);
  E rate, subtrahend;
  if constexpr (std::is_same_v<E, long double>) {
    rate = static_cast<E>(kBrackets[k].Rate);
    subtrahend = static_cast<E>(kBrackets[k].Subtrahend);
  } else {
    rate = kBracketsIn<E>.Rate[k];
    subtrahend = kBracketsIn<E>.Subtrahend[k];
  }
  const E product = static_cast<E>(share) * rate;
  const E difference = product - subtrahend;
  return static_cast<double>(difference);
}

inline double TaxOnShare(double share) { return TaxOnShareIn<Extended>(share); }

}  // namespace kavrel::schedule
