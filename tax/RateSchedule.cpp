/*
 * Gives the inline tax function an out-of-line entry and spells out the portable formula one
 * operation at a time.
 */
#include "tax/RateSchedule.h"

#include "tax/RateScheduleInline.h"

namespace kavrel {

double schedule::PortableTaxByOperations(double share, int bracket) {
  // The bracket must be 0 to 12; a share of 8,000 in bracket 1 gives about 1,200 − 350 = 850.
  const PortableExtended product = PortableExtended(share) * kPortableBrackets.Rate[bracket];
  return static_cast<double>(
      product - PortableExtended(static_cast<double>(kPortableBrackets.Subtrahend[bracket])));
}

double TaxOnShare(double share) { return schedule::TaxOnShare(share); }

}  // namespace kavrel
