/*
 * Finds where colours lie in an image and makes filled images to draw on. The searches share
 * Collect, which scans an area with a test for each pixel and returns the number of hits and the
 * box around them. Coordinates are the image's own pixels, except in LogicalPixelAt.
 */
#include "tests/support/qt/PixelProbe.h"

#include <algorithm>

#include <QColor>

namespace kavrel {
// GoogleTest finds PrintTo through the argument's namespace, so this one must stay in kavrel and
// the QRect one in the global namespace. int{} prints the components as numbers, not characters.
void PrintTo(const Rgb& colour, std::ostream* out) {
  *out << "rgb(" << int{colour.Red} << ", " << int{colour.Green} << ", " << int{colour.Blue} << ")";
}
}  // namespace kavrel

void PrintTo(const QRect& rect, std::ostream* out) {
  *out << "QRect(" << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height()
       << ")";
}

namespace kavrel::test {
namespace {

// Right and Bottom are exclusive, and the area is clipped to the image, so an area wholly outside
// gives a count of 0. Hits at (2, 3) and (5, 4) alone give a box at (2, 3) of 4 x 2.
template <typename Wanted>
ColourExtent Collect(const QImage& image, const Rect& area, Wanted wanted) {
  ColourExtent extent;
  const int right = std::min(area.Right, image.width());
  const int bottom = std::min(area.Bottom, image.height());
  for (int y = std::max(0, area.Top); y < bottom; ++y) {
    for (int x = std::max(0, area.Left); x < right; ++x) {
      if (!wanted(PixelAt(image, x, y))) continue;
      ++extent.Count;
      extent.Box |= QRect(x, y, 1, 1);
    }
  }
  return extent;
}

Rect Whole(const QImage& image) { return Rect{0, 0, image.width(), image.height()}; }

}  // namespace

QImage FilledImage(Rgb colour, int width, int height, qreal ratio) {
  // The size is given in logical pixels: 101 wide at ratio 1.25 makes 126 real ones.
  QImage image(qRound(width * ratio), qRound(height * ratio), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(QColor(colour.Red, colour.Green, colour.Blue));
  return image;
}

Rgb PixelAt(const QImage& image, int x, int y) {
  const QRgb pixel = image.pixel(x, y);
  return Rgb{static_cast<std::uint8_t>(qRed(pixel)), static_cast<std::uint8_t>(qGreen(pixel)),
             static_cast<std::uint8_t>(qBlue(pixel))};
}

Rgb LogicalPixelAt(const QImage& image, int x, int y) {
  const qreal ratio = image.devicePixelRatio();
  // The cast cuts the fraction off: logical x 3 at ratio 1.5 is 4.5 and reads pixel 4.
  return PixelAt(image, static_cast<int>(x * ratio), static_cast<int>(y * ratio));
}

ColourExtent ExtentOf(const QImage& image, Rgb colour) {
  return ExtentOf(image, colour, Whole(image));
}

ColourExtent ExtentOf(const QImage& image, Rgb colour, const Rect& area) {
  return Collect(image, area, [colour](Rgb pixel) { return pixel == colour; });
}

ColourExtent ExtentOtherThan(const QImage& image, Rgb background) {
  return Collect(image, Whole(image), [background](Rgb pixel) { return !(pixel == background); });
}

// Collects the pixels that are neither colour and expects none, so an empty area gives true.
bool OnlyColours(const QImage& image, const Rect& area, Rgb first, Rgb second) {
  return Collect(image, area, [first, second](Rgb pixel) {
           return !(pixel == first) && !(pixel == second);
         }).Count == 0;
}

}  // namespace kavrel::test
