// The fixed layout of the result table: column positions, row positions,
// the row labels (CP932, one 15-byte slot each, NUL-filled) and their byte
// counts, and the panel and colours derived from them. Nothing here changes
// at run time.
#pragma once

#include <cstdint>

#include "platform/paint/Gdi.h"
#include "tax/ResultSlots.h"

namespace kavrel {

struct ResultLayout {
  static constexpr int kRows = ResultSlots::kCount;
  static constexpr int kLabelSlot = 15;

  // The label column, the value column's base and the unit column.
  static constexpr std::int16_t ColumnX[3] = {40, 178, 240};
  // Rows 0 to 8 are 20 pixels apart; row 9 lies 40 below row 8.
  static constexpr std::int16_t RowY[kRows] = {50, 70, 90, 110, 130, 150, 170, 190, 210, 250};
  static constexpr std::int16_t LabelLen[kRows] = {8, 8, 12, 12, 12, 14, 12, 12, 14, 14};
  static constexpr char RowLabel[kRows][kLabelSlot] = {
      "\x89\xDB\x90\xC5\x89\xBF\x8A\x69",                          // 課税価格
      "\x8A\xEE\x91\x62\x8D\x54\x8F\x9C",                          // 基礎控除
      "\x89\xDB\x90\xC5\x88\xE2\x8E\x59\x91\x8D\x8A\x7A",          // 課税遺産総額
      "\x94\x7A\x8B\xF4\x8E\xD2\x91\x8A\x91\xB1\x8A\x7A",          // 配偶者相続額
      "\x8F\xE3\x8B\x4C\x8E\x5A\x8F\x6F\x90\xC5\x8A\x7A",          // 上記算出税額
      "\x8E\x71\x8B\x9F\x82\x50\x90\x6C\x91\x8A\x91\xB1\x8A\x7A",  // 子供１人相続額
      "\x8F\xE3\x8B\x4C\x8E\x5A\x8F\x6F\x90\xC5\x8A\x7A",          // 上記算出税額
      "\x8E\x5A\x8F\x6F\x90\xC5\x8A\x7A\x8D\x87\x8C\x76",          // 算出税額合計
      "\x94\x7A\x8B\xF4\x8E\xD2\x90\xC5\x8A\x7A\x8C\x79\x8C\xB8",  // 配偶者税額軽減
      "\x8D\xB7\x82\xB5\x88\xF8\x82\xAB\x94\x5B\x90\xC5\x8A\x7A",  // 差し引き納税額
  };

  // The unit after every value.
  static constexpr char UnitText[] = "\x90\xE7\x89\x7E";  // 千円
  static constexpr int kUnitLen = 4;

  // The blue panel: x 20 to 291, y 30 to 285.
  static constexpr Rect Panel = {ColumnX[0] - 20, RowY[0] - 20, ColumnX[2] + 52,
                                 RowY[kRows - 1] + 36};

  static constexpr Rgb Blue = {0, 0, 255};
  static constexpr Rgb White = {255, 255, 255};
  static constexpr Rgb Yellow = {255, 255, 0};
  static constexpr Rgb Black = {0, 0, 0};
};

}  // namespace kavrel
