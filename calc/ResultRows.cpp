#include "calc/ResultRows.h"

#include <cstring>

#include "platform/text/Cp932.h"
#include "tax/ResultLabels.h"

namespace kavrel {
namespace {

// Columns of 8 pixels: the value column starts at (178 − 40) / 8 ≈ 17
// columns after the label and the unit one column after the value. Every
// label is double-byte characters, one terminal column per CP932 byte.
constexpr int kValueColumn = 17;

std::string LabelText(int row) {
  std::string label = Cp932ToUtf8(std::string_view(
      ResultLabels::RowLabel[row], static_cast<std::size_t>(ResultLabels::LabelLen[row])));
  label.append(static_cast<std::size_t>(kValueColumn - ResultLabels::LabelLen[row]), ' ');
  return label;
}

}  // namespace

std::string ResultTableText(const ResultSlots& slots) {
  static const std::string unit =
      Cp932ToUtf8(std::string_view(ResultLabels::UnitText, ResultLabels::kUnitLen));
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
  // Whole slots are copied, then overwritten from the end of each text on.
  char line[ResultSlots::kCount * (ResultSlots::kTextSize + 1)];
  char* p = line;
  for (int i = 0; i < ResultSlots::kCount; ++i) {
    std::memcpy(p, slots.ResultText[i], ResultSlots::kTextSize);
    p += slots.ResultLen[i];
    *p++ = i + 1 < ResultSlots::kCount ? ' ' : '\n';
  }
  out.append(line, static_cast<std::size_t>(p - line));
}

}  // namespace kavrel
