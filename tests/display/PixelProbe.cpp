/*
 * Makes white images for painters to draw on and reads the results back pixel by pixel. ExtentOf
 * and OnlyColours both read through PixelAt, which drops the alpha byte, so colours are compared
 * by red, green and blue alone. ExtentOf clips its area to the image; OnlyColours takes its area
 * as given, so that area must lie within the image.
 */
#include "tests/display/PixelProbe.h"

#include <algorithm>

namespace kavrel::probe {

QImage WhiteImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

Rgb PixelAt(const QImage& image, int x, int y) {
  const QRgb pixel = image.pixel(x, y);
  return Rgb{static_cast<std::uint8_t>(qRed(pixel)), static_cast<std::uint8_t>(qGreen(pixel)),
             static_cast<std::uint8_t>(qBlue(pixel))};
}

ColourExtent ExtentOf(const QImage& image, Rgb colour, const Rect& area) {
  ColourExtent extent;
  // Clipping lets the oversized default area stand for the whole image.
  const int right = std::min(area.Right, image.width());
  const int bottom = std::min(area.Bottom, image.height());
  for (int y = std::max(0, area.Top); y < bottom; ++y) {
    for (int x = std::max(0, area.Left); x < right; ++x) {
      if (!(PixelAt(image, x, y) == colour)) continue;
      Rect& b = extent.Bounds;
      if (extent.Count++ == 0) {
        b = Rect{x, y, x + 1, y + 1};
      } else {
        b.Left = std::min(b.Left, x);
        b.Right = std::max(b.Right, x + 1);
        // Rows are scanned downwards, so the first match fixes Top and the current row is always
        // the lowest so far. Left and Right need min and max because a later row can reach further
        // either way.
        b.Bottom = y + 1;
      }
    }
  }
  return extent;
}

bool OnlyColours(const QImage& image, const Rect& area, Rgb first, Rgb second) {
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x) {
      const Rgb pixel = PixelAt(image, x, y);
      if (!(pixel == first) && !(pixel == second)) return false;
    }
  return true;
}

}  // namespace kavrel::probe
