// A device context with the semantics of a classic GDI, painting into an
// image without antialiasing: a pixel is either inside a figure or not.
//
// Objects: brushes and pens are created, selected (SelectObject returns the
// object of the same kind that was selected before), used, deselected and
// deleted within one painting call. The count of live objects is kept
// process-wide so that a test can check that nothing outlives a painting call.
//
// Text: TextOut draws CP932 bytes in fixed cells, 8 pixels wide for a
// single-byte character, 16 for a double-byte one, 16 high, the point being
// the top-left corner of the first cell. In OPAQUE mode each cell is first
// filled with the background colour.
//
// Coordinates are logical pixels; an image with a device pixel ratio above 1
// is painted at its resolution with the same logical figures.
#pragma once

#include <memory>

#include "platform/Gdi.h"

class QImage;

namespace kavrel {

class DeviceContext {
 public:
  // Paints into `image`, which must outlive the device context.
  explicit DeviceContext(QImage& image);
  ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  static GdiObject CreateSolidBrush(Rgb colour);
  static GdiObject CreatePen(PenStyle style, int width, Rgb colour);
  // Deletes a created object; fails (returns false) for stock objects, for
  // unknown handles and for an object still selected in a live context.
  static bool DeleteObject(GdiObject object);
  // Created objects not yet deleted, over the whole process.
  static int LiveObjectCount();

  // Selects a brush or pen; returns the previously selected one of that kind.
  GdiObject SelectObject(GdiObject object);
  GdiObject SelectedBrush() const;
  GdiObject SelectedPen() const;
  // True while an object that is not a stock object is selected.
  bool HasCreatedObjectSelected() const;

  // Fills left ≤ x < right, top ≤ y < bottom with a brush.
  void FillRect(const Rect& rect, GdiObject brush);
  // The same extent: the outline drawn with the current pen (1 pixel inside
  // the edges), the interior filled with the current brush.
  void Rectangle(int left, int top, int right, int bottom);
  void MoveTo(int x, int y);
  // A line with the current pen from the current position up to, but not
  // including, (x, y); the current position becomes (x, y).
  void LineTo(int x, int y);

  int SetBkMode(int mode);  // returns the previous mode
  Rgb SetBkColor(Rgb colour);
  Rgb SetTextColor(Rgb colour);
  int GetBkMode() const;
  Rgb GetBkColor() const;
  Rgb GetTextColor() const;

  // Draws `count` bytes of the CP932 text at (x, y), in fixed cells.
  void TextOut(int x, int y, const char* text, int count);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace kavrel
