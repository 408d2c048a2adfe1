/*
 * Draws the comparison graph from numbers parsed back out of result texts. SlotValue turns a text
 * into a double, GraphBarHeight scales the ratio of two such values to pixels through RoundToLong,
 * and PaintGraphBars fills the bars. PaintGraph lays down frame, axis and captions first and calls
 * PaintGraphBars last, so that the blue ground does not cover the bars.
 */
#include "display/GraphPainter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "display/GraphLayout.h"
#include "tax/Atol.h"
#include "tax/ExtendedPrecision.h"

namespace kavrel {
namespace {

using G = GraphLayout;

constexpr int kPropertySlot = 0;
constexpr int kNetTaxSlot = ResultSlots::kCount - 1;

// Creates a solid brush, selects it, fills `rect`, deselects and deletes it.
void FillWithNewBrush(DeviceContext& dc, const Rect& rect, Rgb colour) {
  const GdiObject brush = DeviceContext::CreateSolidBrush(colour);
  const GdiObject previous = dc.SelectObject(brush);
  dc.FillRect(rect, brush);
  // The brush leaves the context before it is deleted, since GDI does not delete an object that is
  // still selected.
  dc.SelectObject(previous);
  DeviceContext::DeleteObject(brush);
}

}  // namespace

double SlotValue(const ResultSlots& results, int slot) {
  const char* text = results.ResultText[slot];
  const char* end = text + strnlen(text, ResultSlots::kTextSize);
  while (text < end && IsWhiteSpace(*text)) ++text;
  // from_chars accepts a minus but no plus, so the plus is skipped by hand. "+-5" would then read
  // as -5; the inner test makes it 0.
  if (text < end && *text == '+') {
    ++text;
    if (text < end && *text == '-') return 0.0;
  }
  double value = 0.0;
  const auto result = std::from_chars(text, end, value, std::chars_format::general);
  // "12abc" gives 12, as parsing stops at the first foreign character. An empty text, or a number
  // beyond the range of double, gives 0.
  return result.ec == std::errc() ? value : 0.0;
}

std::int32_t RoundToLong(double value) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  if (value == 0 || std::isnan(value)) return 0;
  // Values that saturate whatever their fraction, infinities included, stay
  // out of the extended format.
  if (value >= kMax) return kMax;
  if (value <= kMin) return kMin;
  // In the extended format the half is added exactly for every double
  // within the 32-bit range.
  const Extended half(0.5);
  // Take 0.49999999999999994: in double, adding 0.5 rounds up to 1 and the result would be 1; the
  // extended sum stays below 1 and is cut to 0. For -2.5 the sum is -3.
  const Extended rounded =
      value > 0 ? static_cast<Extended>(value) + half : static_cast<Extended>(value) - half;
  if (rounded >= static_cast<Extended>(kMax)) return kMax;
  if (rounded <= static_cast<Extended>(kMin)) return kMin;
  return static_cast<std::int32_t>(rounded);  // truncates towards zero
}

int GraphBarHeight(const ResultSlots& results) {
  const double property = SlotValue(results, kPropertySlot);
  const double net = SlotValue(results, kNetTaxSlot);
  // A net tax of 25000 on a property of 100000 gives 0.25, and so 50 of the 200 pixels.
  const double ratio = property != 0 ? net / property : 0.0;
  const double scaled = G::kScale * ratio;
  return std::clamp<std::int32_t>(RoundToLong(scaled), 0, G::kFullScale);
}

void PaintGraphBars(DeviceContext& dc, const ResultSlots& results, std::int16_t x, std::int16_t y) {
  const double property = SlotValue(results, kPropertySlot);
  const double net = SlotValue(results, kNetTaxSlot);
  const int h = GraphBarHeight(results);
  // Negated so that a NaN, which from_chars can yield from the text "nan", also draws nothing.
  if (!(property > 0)) return;

  FillWithNewBrush(dc, Rect{x + G::kBar1Left, y + G::kBarTop, x + G::kBar1Right, y + G::kBarBottom},
                   G::Green);
  if (net == 0) return;
  // Grows upwards from the axis: with h = 50 at the corner (300, 30) it covers y 190 to 239, and
  // the axis at 240 stays visible.
  FillWithNewBrush(
      dc, Rect{x + G::kBar2Left, y + G::kBarBottom - h, x + G::kBar2Right, y + G::kBarBottom},
      G::Red);
}

void PaintGraph(DeviceContext& dc, const ResultSlots& results) {
  const GdiObject blue = DeviceContext::CreateSolidBrush(G::Blue);
  const GdiObject previous_brush = dc.SelectObject(blue);
  dc.FillRect(G::Frame, blue);

  const GdiObject yellow = DeviceContext::CreatePen(PS_SOLID, 1, G::Yellow);
  const GdiObject previous_pen = dc.SelectObject(yellow);
  // Rectangle fills with the selected brush besides drawing the outline with the pen, so the blue
  // brush must still be selected here.
  dc.Rectangle(G::Frame.Left, G::Frame.Top, G::Frame.Right, G::Frame.Bottom);
  dc.MoveTo(G::Frame.Left, G::kAxisY);
  dc.LineTo(G::Frame.Right, G::kAxisY);

  dc.SetBkMode(OPAQUE);
  dc.SetBkColor(G::Blue);
  dc.SetTextColor(G::Yellow);
  dc.TextOut(G::kPropertyCaptionX, G::kCaptionY, G::PropertyCaption, G::kPropertyCaptionLen);
  dc.TextOut(G::kNetTaxCaptionX, G::kCaptionY, G::NetTaxCaption, G::kNetTaxCaptionLen);

  dc.SelectObject(previous_brush);
  DeviceContext::DeleteObject(blue);
  dc.SelectObject(previous_pen);
  DeviceContext::DeleteObject(yellow);

  PaintGraphBars(dc, results, G::kFrameLeft, G::kFrameTop);
}

}  // namespace kavrel
