// The drawing vocabulary the painters use: colours, rectangles, background
// modes and object handles, in the sense of a classic GDI.
#pragma once

#include <cstdint>

namespace kavrel {

// A 24-bit RGB colour.
struct Rgb {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A rectangle: left and top inside, right and bottom outside.
struct Rect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

enum BkMode : int { TRANSPARENT = 1, OPAQUE = 2 };
enum PenStyle : int { PS_SOLID = 0, PS_NULL = 5 };

// A brush or pen. 0 is no object. Stock objects (the white brush and the
// black pen every device context starts with) are never deleted.
using GdiObject = std::uint32_t;

}  // namespace kavrel
