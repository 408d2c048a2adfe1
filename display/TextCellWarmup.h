// Warms the text cell cache before the first result: every text the result
// table and the graph can show, painted once where nobody sees it, so that
// the first result paints from cells already composed.
#pragma once

#include "platform/paint/DeviceContext.h"

namespace kavrel {

// Fills the text cell cache: paints the table and the graph of sample
// results whose texts hold, in every row, every character a result text can
// hold (the ten digits and a sign), so that text output composes and keeps
// each cell a result will draw. Meant for a scratch image of one pixel, in
// the format and at the device pixel ratio of the drawing area: what lands
// there is of no use.
// Creates and deletes the painters' brushes and pens, and leaves `dc` as
// PaintGraph leaves it.
void WarmTextCells(DeviceContext& dc);

}  // namespace kavrel
