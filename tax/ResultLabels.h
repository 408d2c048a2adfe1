// The names of the ten result slots as the result table shows them beside
// the values, and the unit after every amount: CP932 texts, one 15-byte
// slot each (NUL-filled), with their byte counts. Plain constants, shared by
// the table's painter and the terminal calculator.
#pragma once

#include <cstdint>

#include "tax/ResultSlots.h"

namespace kavrel {

struct ResultLabels {
  static constexpr int kLabelSlot = 15;

  static constexpr std::int16_t LabelLen[ResultSlots::kCount] = {8,  8,  12, 12, 12,
                                                                 14, 12, 12, 14, 14};
  static constexpr char RowLabel[ResultSlots::kCount][kLabelSlot] = {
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
};

}  // namespace kavrel
