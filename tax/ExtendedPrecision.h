// The computation is defined in the 80-bit extended format: a 64-bit
// significand, rounding to nearest with ties to even. On x86-64 `long double`
// is that format; anywhere else the results would differ, so the build fails.
#pragma once

#include <cfloat>
#include <limits>

namespace kavrel {

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "the tax computation needs long double with a 64-bit significand "
              "(the x87 80-bit extended format)");
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53,
              "the tax computation needs IEEE 754 doubles");
static_assert(std::numeric_limits<Extended>::round_style == std::round_to_nearest,
              "the tax computation needs rounding to nearest");

// Doubles must be computed as doubles (SSE on x86-64), not in extended
// registers: each stored amount is rounded to a double, and the display text
// rounds with double arithmetic.
static_assert(FLT_EVAL_METHOD == 0, "the tax computation needs double arithmetic in doubles");

#if defined(__FAST_MATH__)
#error "the tax computation must not be built with -ffast-math"
#endif

}  // namespace kavrel
