// The rate schedule's brackets as constants, in the forms each extended
// format takes them: doubles and floats for the x87 unit, which converts
// them as it loads them, and the portable format's own values, made at
// compile time.
#pragma once

#include <cstdint>

#include "tax/PortableExtended.h"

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

}  // namespace kavrel::schedule
