// The ten result values of one case as display texts.
#pragma once

#include <cstdint>

namespace kavrel {

// Slot order: property, basic deduction, taxable estate, spouse's share, its
// tax, one child's share, its tax, total tax, spouse's reduction, net tax.
struct ResultSlots {
  static constexpr int kCount = 10;
  // Within the input ranges every text has 1 to 7 digits. Out-of-range texts
  // from a case file can give up to a sign and 8 digits; each slot holds that
  // and its NUL.
  static constexpr int kTextSize = 10;
  static constexpr int kDigitColumns = 7;
  static constexpr int kDigitWidth = 8;

  char ResultText[kCount][kTextSize];
  std::int16_t ResultLen[kCount];     // strlen of each text
  std::int16_t ResultOffset[kCount];  // (7 − length) × 8 pixels
};

}  // namespace kavrel
