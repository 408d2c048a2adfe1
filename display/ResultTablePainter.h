// The result table: ten rows of label, right-aligned value and unit in a
// blue panel, the last row in yellow.
#pragma once

#include "platform/paint/DeviceContext.h"
#include "tax/ResultSlots.h"

namespace kavrel {

// Fills the panel and draws the ten rows from the slots' texts, lengths and
// offsets (a value starts at the value column + its offset and draws at most
// the bytes its slot holds). Creates one brush and deletes it before it
// returns. Leaves in `dc`: background mode OPAQUE, background blue, text
// colour black; the selected brush and pen as they were.
void PaintResultTable(DeviceContext& dc, const ResultSlots& results);

// The count of bytes a row's value is drawn with: its slot's length, never
// beyond the slot.
int ValueByteCount(const ResultSlots& results, int row);

}  // namespace kavrel
