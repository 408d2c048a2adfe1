/*
 * Builds grey test images and measures what was painted on them. Both ink queries share one scan
 * over all device pixels and differ only in the predicate they pass to it.
 */
#include "Pixels.h"

#include <QColor>

#include <functional>

namespace kavrel::test {
namespace {

Ink Collect(const QImage& image, const std::function<bool(Rgb)>& wanted) {
  Ink ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (wanted(PixelAt(image, x, y))) {
        ++ink.Count;
        // A null QRect is ignored in a union, so the first hit sets the box: hits at (2, 3) and
        // (5, 4) give QRect(2, 3, 4, 2).
        ink.Box |= QRect(x, y, 1, 1);
      }
  return ink;
}

}  // namespace

QImage GreyImage(int width, int height, qreal ratio) {
  QImage image(qRound(width * ratio), qRound(height * ratio), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(QColor(kGrey.Red, kGrey.Green, kGrey.Blue));
  return image;
}

Rgb PixelAt(const QImage& image, int x, int y) {
  const QRgb pixel = image.pixel(x, y);
  return Rgb{static_cast<std::uint8_t>(qRed(pixel)), static_cast<std::uint8_t>(qGreen(pixel)),
             static_cast<std::uint8_t>(qBlue(pixel))};
}

Ink InkOf(const QImage& image, Rgb colour) {
  return Collect(image, [colour](Rgb pixel) { return pixel == colour; });
}

Ink InkOtherThan(const QImage& image, Rgb background) {
  return Collect(image, [background](Rgb pixel) { return !(pixel == background); });
}

}  // namespace kavrel::test
