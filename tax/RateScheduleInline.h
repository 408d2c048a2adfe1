// The body of TaxOnShare, inline for the case computation, which calls it
// twice a case: the compiler can then overlap the spouse's and the child's
// taxes. TaxOnShare (RateSchedule.h) is the contract; this is the same
// function, in each extended format.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "tax/ExtendedSteps.h"
#include "tax/RateTable.h"

namespace kavrel::schedule {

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

// TaxOnShare with its steps in the extended format E: `Extended`, or either
// of the two formats when they are compared; the format's own step
// (ExtendedSteps.h) does the product, the subtraction and the conversion.
template <class E>
[[gnu::always_inline]] inline double TaxOnShareIn(double share) {
  return ExtendedSteps<E>::TaxInBracket(share, ExceededBounds(share));
}

inline double TaxOnShare(double share) { return TaxOnShareIn<Extended>(share); }

}  // namespace kavrel::schedule
