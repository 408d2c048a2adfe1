// The computation of one case: three precondition texts to ten amounts and
// their display texts.
#pragma once

#include <cstdint>

#include "tax/ResultSlots.h"

namespace kavrel {

// The ten amounts of a case, in slot order (see ResultSlots), each stored as
// a double after its step was computed in the extended format.
struct CaseAmounts {
  double Value[ResultSlots::kCount];
};

// Computes the amounts for spouse value s, number of children c and property
// p (thousands of yen). The formulas apply unchanged to any values; c = 0 is
// tested before any division, so nothing can fail.
CaseAmounts ComputeAmounts(std::int32_t s, std::int32_t c, std::int32_t p);

// ComputeAmounts with its extended-format steps in E, for comparing the two
// formats: defined for PortableExtended, and for long double where that is
// the x87 format (KAVREL_HAS_X87_EXTENDED, tax/ExtendedPrecision.h).
template <class E>
CaseAmounts ComputeAmountsIn(std::int32_t s, std::int32_t c, std::int32_t p);

// Converts each amount to its display text, length and x offset.
void FillResultSlots(const CaseAmounts& amounts, ResultSlots& slots);

// The whole result command on the three NUL-terminated texts: atol of each,
// ComputeAmounts, FillResultSlots. Pure.
ResultSlots ComputeResultSlots(const char* spouse_text, const char* children_text,
                               const char* property_text);

}  // namespace kavrel
