// Reading painted images back: the colour of a pixel, and the count and
// bounding box of the pixels of one colour.
#pragma once

#include <ostream>

#include <QImage>
#include <QRect>

#include "platform/paint/Gdi.h"

namespace kavrel {
void PrintTo(const Rgb& colour, std::ostream* out);
}  // namespace kavrel

void PrintTo(const QRect& rect, std::ostream* out);

namespace kavrel::test {

// The colours the painters use, written out here so that the tests do not
// take them from the code under test.
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kGreen{0, 255, 0};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kGrey{128, 128, 128};  // a background no painter uses

// An RGB32 image of width × height logical pixels at the device pixel ratio
// `ratio`, filled with `colour`; by default the drawing area's 610 × 326.
QImage FilledImage(Rgb colour, int width = 610, int height = 326, qreal ratio = 1);

// The colour of the device pixel (x, y).
Rgb PixelAt(const QImage& image, int x, int y);
// The colour of the logical pixel (x, y): the device pixel at its top left.
Rgb LogicalPixelAt(const QImage& image, int x, int y);

// Where the pixels of one colour are, in device pixels.
struct ColourExtent {
  int Count = 0;
  QRect Box;  // the bounding box; empty when Count is 0
};
// Within `area` (left and top inside, right and bottom outside; clipped to
// the image), or the whole image.
ColourExtent ExtentOf(const QImage& image, Rgb colour);
ColourExtent ExtentOf(const QImage& image, Rgb colour, const Rect& area);
// The pixels that are not `background`.
ColourExtent ExtentOtherThan(const QImage& image, Rgb background);

// True when every pixel within `area` has one of the two colours.
bool OnlyColours(const QImage& image, const Rect& area, Rgb first, Rgb second);

}  // namespace kavrel::test
