// The computation is defined in the 80-bit extended format: a 64-bit
// significand, rounding to nearest with ties to even. `Extended` is that
// format. Where `long double` is it (the x87 unit of x86 processors) the
// processor does the arithmetic, unless the build asks for the portable
// format (KAVREL_PORTABLE_EXTENDED, the CMake option of that name); anywhere
// else `PortableExtended` does it, with the same results to the last bit.
//
// KAVREL_HAS_X87_EXTENDED is defined where `long double` is the x87 format,
// whichever of the two `Extended` is, so that both can be compared there.
#pragma once

#include <cfloat>
#include <limits>

#include "tax/PortableExtended.h"

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define KAVREL_HAS_X87_EXTENDED 1
#endif

namespace kavrel {

#if defined(KAVREL_HAS_X87_EXTENDED)
static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::round_style == std::round_to_nearest,
              "the x87 extended format rounds to nearest with a 64-bit significand");
#endif

#if defined(KAVREL_HAS_X87_EXTENDED) && !defined(KAVREL_PORTABLE_EXTENDED)
using Extended = long double;
#else
using Extended = PortableExtended;
#endif

static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53,
              "the tax computation needs IEEE 754 doubles");

// Doubles must be computed as doubles (SSE on x86-64), not in extended
// registers: each stored amount is rounded to a double, and the display text
// rounds with double arithmetic.
static_assert(FLT_EVAL_METHOD == 0, "the tax computation needs double arithmetic in doubles");

#if defined(__FAST_MATH__)
#error "the tax computation must not be built with -ffast-math"
#endif

}  // namespace kavrel
