// The comparison graph: a green bar of full height for the property value
// and a red bar for the net tax as a share of it, in a blue frame with a
// yellow outline, axis and captions. Values are read back from the display
// texts of slots 0 (property) and 9 (net tax).
#pragma once

#include <cstdint>

#include "platform/paint/DeviceContext.h"
#include "tax/ResultSlots.h"

namespace kavrel {

// Paints frame, outline, axis and captions, then the bars at the frame's
// corner (300, 30). Every brush and pen it creates is deselected and deleted
// before it returns. Leaves in `dc`: background mode OPAQUE, background
// blue, text colour yellow; the selected brush and pen as they were.
void PaintGraph(DeviceContext& dc, const ResultSlots& results);

// Paints the bars for the frame corner (x, y): none when the property is not
// positive; bar 1 alone when the net tax is 0; else both, bar 2 BarHeight
// pixels high (its red brush is created and deleted even when that is 0).
void PaintGraphBars(DeviceContext& dc, const ResultSlots& results, std::int16_t x, std::int16_t y);

// The height of bar 2: RoundToLong(200 × net / property), 0 when the
// property is 0, clamped to 0..200 so that it never leaves the frame.
int GraphBarHeight(const ResultSlots& results);

// The nearest integer, halves away from zero; saturates at the 32-bit
// limits, and gives 0 for NaN.
std::int32_t RoundToLong(double value);

// The leading decimal number of a slot's text (0 when it holds none),
// whatever the locale.
double SlotValue(const ResultSlots& results, int slot);

}  // namespace kavrel
