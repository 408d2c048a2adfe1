// The steps of the computation that round more than once, asked of the
// extended format E, so that the computation is written once for both
// formats. Each gives, as a double, what E's operations give one by one:
//   Quotient(x, d)       double(E(x) / E(d))
//   ProductPlus(c, t, u) double(E(c) × E(t) + E(u))
//   TaxInBracket(x, k)   double(E(x) × rate(k) − E(subtrahend(k))), the
//                        tax on share x in bracket k of the rate schedule
// The general form does exactly those operations (the x87 unit's long
// double). PortableExtended does each as one step where its header proves
// that the step gives the bits of the chain; PortableStepsTest compares them.
#pragma once

#include <bit>
#include <cstdint>

#include "tax/ExtendedPrecision.h"
#include "tax/RateTable.h"

namespace kavrel {

template <class E>
struct ExtendedSteps {
  static double Quotient(double x, std::int32_t d) {
    return static_cast<double>(static_cast<E>(x) / static_cast<E>(d));
  }
  static double ProductPlus(std::int32_t c, double t, double u) {
    return static_cast<double>(static_cast<E>(c) * static_cast<E>(t) + static_cast<E>(u));
  }
  // The x87 unit converts a double or a float as it loads it, for nothing
  // (and loads its own 80-bit format more slowly): the constants stay so.
  [[gnu::always_inline]] static double TaxInBracket(double x, int k) {
    const E product = static_cast<E>(x) * static_cast<E>(schedule::kBrackets[k].Rate);
    return static_cast<double>(product - static_cast<E>(schedule::kBrackets[k].Subtrahend));
  }
};

namespace schedule {
// The portable format's tax by its operations one by one, for the shares
// the one step does not take: out of line, as none of the computation's
// shares gets there.
double PortableTaxByOperations(double share, int bracket);
}  // namespace schedule

template <>
struct ExtendedSteps<PortableExtended> {
  static double Quotient(double x, std::int32_t d) {
    return PortableExtended::QuotientToDouble(x, d);
  }
  static double ProductPlus(std::int32_t c, double t, double u) {
    return PortableExtended::ProductPlusToDouble(c, t, u);
  }
  // The constants come ready-made (RateTable.h). The one step takes zero
  // and magnitudes from 2^-900 to 2^60 (kPortableStepApplies); the rest, by
  // the bits (positive doubles order as their bits do), go by the chain.
  [[gnu::always_inline]] static double TaxInBracket(double x, int k) {
    constexpr std::uint64_t kLeast = std::bit_cast<std::uint64_t>(0x1p-900);
    constexpr std::uint64_t kMost = std::bit_cast<std::uint64_t>(0x1p60);
    const std::uint64_t magnitude = std::bit_cast<std::uint64_t>(x) << 1 >> 1;
    const bool outside = (magnitude - kLeast > kMost - kLeast) & (magnitude != 0);
    // Coverage: the copies inlined into the case computation never see a
    // share outside the range (a case's shares are at most 10^7); those in
    // PortableStepsTest take both ways.
    if (outside) [[unlikely]]                          // GCOVR_EXCL_BR_LINE
      return schedule::PortableTaxByOperations(x, k);  // GCOVR_EXCL_BR_LINE
    return PortableExtended::ProductMinusToDouble(x, schedule::kPortableBrackets.Rate[k],
                                                  schedule::kPortableBrackets.Subtrahend[k]);
  }
};

}  // namespace kavrel
