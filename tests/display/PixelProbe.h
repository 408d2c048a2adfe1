// Reading painted images back: pixel colours, and the bounding box and
// count of the pixels of one colour.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include <QImage>

#include "platform/paint/Gdi.h"

namespace kavrel {
inline void PrintTo(const Rgb& c, std::ostream* os) {
  *os << "rgb(" << int(c.Red) << ", " << int(c.Green) << ", " << int(c.Blue) << ")";
}
}  // namespace kavrel

namespace kavrel::probe {

// The colours the painters use, written out here so that the tests do not
// take them from the code under test.
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kGreen{0, 255, 0};
inline constexpr Rgb kRed{255, 0, 0};

// A white RGB32 image of the drawing area's size (610 × 326).
QImage WhiteImage(int width = 610, int height = 326);

Rgb PixelAt(const QImage& image, int x, int y);

// The pixels of `colour` within `area` (the whole image by default):
// their count and bounding rectangle (right and bottom outside; all 0 when
// there are none).
struct ColourExtent {
  int Count = 0;
  Rect Bounds{};
};
ColourExtent ExtentOf(const QImage& image, Rgb colour,
                      const Rect& area = Rect{0, 0, 1 << 20, 1 << 20});

// Success when `actual` is (left, top)–(right, bottom).
inline ::testing::AssertionResult IsRect(const Rect& actual, int left, int top, int right,
                                         int bottom) {
  if (actual.Left == left && actual.Top == top && actual.Right == right && actual.Bottom == bottom)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.Left << ", " << actual.Top << ")-("
                                       << actual.Right << ", " << actual.Bottom << ")";
}

// True when every pixel within `area` has one of the two colours.
bool OnlyColours(const QImage& image, const Rect& area, Rgb first, Rgb second);

}  // namespace kavrel::probe
