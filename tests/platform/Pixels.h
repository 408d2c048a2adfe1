// Reading back what a device context painted into an image.
#pragma once

#include <QImage>
#include <QRect>

#include "platform/paint/Gdi.h"

namespace kavrel::test {

inline constexpr Rgb kGrey{128, 128, 128};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};

// An RGB32 image of width × height logical pixels at `ratio`, filled grey.
QImage GreyImage(int width, int height, qreal ratio = 1);

// The colour of the device pixel (x, y).
Rgb PixelAt(const QImage& image, int x, int y);

// Where the pixels of one colour are, in device pixels.
struct Ink {
  int Count = 0;
  QRect Box;  // the bounding box (empty when Count is 0)
};
Ink InkOf(const QImage& image, Rgb colour);
// The pixels that are not `background`.
Ink InkOtherThan(const QImage& image, Rgb background);

}  // namespace kavrel::test
