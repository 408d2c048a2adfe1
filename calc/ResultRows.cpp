#include "calc/ResultRows.h"

#include <cstring>

#include "display/ResultLayout.h"
#include "platform/text/Cp932.h"

namespace kavrel {
namespace {

// Columns of 8 pixels: the value column starts at (178 − 40) / 8 ≈ 17
// columns after the label and the unit one column after the value. Every
// label is double-byte characters, one terminal column per CP932 byte.
constexpr int kValueColumn = 17;

std::string LabelText(int row) {
  std::string label = Cp932ToUtf8(std::string_view(
      ResultLayout::RowLabel[row], static_cast<std::size_t>(ResultLayout::LabelLen[row])));
  label.append(static_cast<std::size_t>(kValueColumn - ResultLayout::LabelLen[row]), ' ');
  return label;
}

}  // namespace

std::string ResultTableText(const ResultSlots& slots) {
  static const std::string unit =
      Cp932ToUtf8(std::string_view(ResultLayout::UnitText, ResultLayout::kUnitLen));
  std::string out;
  for (int row = 0; row < ResultSlots::kCount; ++row) {
    if (row == ResultSlots::kCount - 1) out += '\n';
    out += LabelText(row);
    const int length = slots.ResultLen[row];
    if (length < ResultSlots::kDigitColumns)
      out.append(static_cast<std::size_t>(ResultSlots::kDigitColumns - length), ' ');
    out.append(slots.ResultText[row], static_cast<std::size_t>(length));
    out += ' ';
    out += unit;
    out += '\n';
  }
  return out;
}

void AppendResultLine(const ResultSlots& slots, std::string& out) {
  std::size_t length = ResultSlots::kCount;  // the spaces and the line feed
  for (int i = 0; i < ResultSlots::kCount; ++i)
    length += static_cast<std::size_t>(slots.ResultLen[i]);
  const std::size_t start = out.size();
  out.resize(start + length);
  char* p = out.data() + start;
  for (int i = 0; i < ResultSlots::kCount; ++i) {
    std::memcpy(p, slots.ResultText[i], static_cast<std::size_t>(slots.ResultLen[i]));
    p += slots.ResultLen[i];
    *p++ = i + 1 < ResultSlots::kCount ? ' ' : '\n';
  }
}

}  // namespace kavrel
