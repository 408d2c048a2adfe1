// The fixed geometry and colours of the comparison graph. A filled
// rectangle covers left ≤ x < right and top ≤ y < bottom.
#pragma once

#include "platform/paint/Gdi.h"

namespace kavrel {

struct GraphLayout {
  // The frame (the panel): (300, 30)–(592, 286).
  static constexpr int kFrameLeft = 300;
  static constexpr int kFrameTop = 30;
  static constexpr int kFrameWidth = 292;
  static constexpr int kFrameHeight = 256;
  static constexpr Rect Frame = {kFrameLeft, kFrameTop, kFrameLeft + kFrameWidth,
                                 kFrameTop + kFrameHeight};

  // The axis runs across the frame at frame top + 210.
  static constexpr int kAxisY = kFrameTop + 210;

  // Captions under the bars, 10 pixels below the axis.
  static constexpr int kCaptionY = 250;
  static constexpr int kPropertyCaptionX = 352;
  static constexpr int kNetTaxCaptionX = 480;
  static constexpr char PropertyCaption[] = "\x89\xDB\x90\xC5\x89\xBF\x8A\x69";  // 課税価格
  static constexpr int kPropertyCaptionLen = 8;
  static constexpr char NetTaxCaption[] = "\x94\x5B\x90\xC5\x8A\x7A";  // 納税額
  static constexpr int kNetTaxCaptionLen = 6;

  // Bars, relative to the frame's top-left corner: bar 1 (x + 45, y + 10)–
  // (x + 125, y + 210); bar 2 (x + 165, y + 210 − h)–(x + 245, y + 210).
  static constexpr int kBar1Left = 45;
  static constexpr int kBar1Right = 125;
  static constexpr int kBar2Left = 165;
  static constexpr int kBar2Right = 245;
  static constexpr int kBarTop = 10;
  static constexpr int kBarBottom = 210;
  // The full scale: bar 1's height, standing for the whole property value.
  static constexpr int kFullScale = 200;
  static constexpr double kScale = 200.0;

  static constexpr Rgb Blue = {0, 0, 255};
  static constexpr Rgb Yellow = {255, 255, 0};
  static constexpr Rgb Green = {0, 255, 0};
  static constexpr Rgb Red = {255, 0, 0};
};

}  // namespace kavrel
