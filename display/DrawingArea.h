// The size of the drawing area: the main window's client area below the menu
// bar, into which the result table and the graph are painted, and so also the
// calculator's picture of it. Every layout of the table and the graph lies
// within it.
#pragma once

namespace kavrel {

constexpr int kDrawingAreaWidth = 610;
constexpr int kDrawingAreaHeight = 326;

}  // namespace kavrel
