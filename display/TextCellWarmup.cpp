#include "display/TextCellWarmup.h"

#include <cstring>

#include "display/GraphPainter.h"
#include "display/ResultTablePainter.h"

namespace kavrel {
namespace {

// Results whose every slot holds `text` (at most kTextSize - 1 bytes).
ResultSlots Sample(const char* text) {
  ResultSlots results{};
  const auto length = static_cast<std::int16_t>(std::strlen(text));
  for (int slot = 0; slot < ResultSlots::kCount; ++slot) {
    std::memcpy(results.ResultText[slot], text, static_cast<std::size_t>(length));
    results.ResultLen[slot] = length;
    results.ResultOffset[slot] =
        static_cast<std::int16_t>((ResultSlots::kDigitColumns - length) * ResultSlots::kDigitWidth);
  }
  return results;
}

}  // namespace

void WarmTextCells(DeviceContext& dc) {
  // A slot holds nine characters, so the eleven take two samples.
  static_assert(ResultSlots::kTextSize - 1 == 9);
  for (const char* text : {"-01234567", "89"}) {
    const ResultSlots results = Sample(text);
    PaintResultTable(dc, results);
    PaintGraph(dc, results);
  }
}

}  // namespace kavrel
