// The fixed layout of the result table: column positions, row positions,
// the row labels and the unit (tax/ResultLabels.h), and the panel and
// colours derived from them. Nothing here changes at run time.
#pragma once

#include <cstdint>

#include "platform/paint/Gdi.h"
#include "tax/ResultLabels.h"
#include "tax/ResultSlots.h"

namespace kavrel {

struct ResultLayout : ResultLabels {
  static constexpr int kRows = ResultSlots::kCount;

  // The label column, the value column's base and the unit column.
  static constexpr std::int16_t ColumnX[3] = {40, 178, 240};
  // Rows 0 to 8 are 20 pixels apart; row 9 lies 40 below row 8.
  static constexpr std::int16_t RowY[kRows] = {50, 70, 90, 110, 130, 150, 170, 190, 210, 250};
  // The blue panel: x 20 to 291, y 30 to 285.
  static constexpr Rect Panel = {ColumnX[0] - 20, RowY[0] - 20, ColumnX[2] + 52,
                                 RowY[kRows - 1] + 36};

  static constexpr Rgb Blue = {0, 0, 255};
  static constexpr Rgb White = {255, 255, 255};
  static constexpr Rgb Yellow = {255, 255, 0};
  static constexpr Rgb Black = {0, 0, 0};
};

}  // namespace kavrel
