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
// is painted at its resolution with the same logical figures (each logical
// pixel a block of device pixels; text the same glyphs enlarged).
//
// A vector device (a PDF, a printer) is painted with the same figures as
// filled rectangles, and text as text of the cell font (searchable, its font
// embedded by the device), each glyph placed in its cell as an image gets
// it; a logical pixel is mapped to the device by a transform.
//
// A new context has the stock white brush and black 1-pixel pen selected,
// background mode OPAQUE, background white and text black. Objects and the
// painting run on the GUI thread only.
#pragma once

#include <memory>

#include "platform/paint/Gdi.h"

class QImage;
class QPainter;
class QRect;
class QTransform;

namespace kavrel {

// The device pixel edge of a logical coordinate at a device pixel ratio: the
// logical pixel x covers the device pixels from DevicePixelEdge(x) up to,
// but not including, DevicePixelEdge(x + 1).
int DevicePixelEdge(int logical, double ratio);

// The logical picture of `area` (logical pixels) of an image painted by a
// device context: an RGB32 image of the area's size at a device pixel ratio
// of 1, each pixel the device pixel at its logical pixel's top-left edge.
// At a ratio of 1 it is the area as it stands, at a whole ratio exactly the
// picture painted at 1; at a fractional ratio text is sampled from its
// enlarged glyphs. Pixels beyond the image are black.
QImage LogicalPicture(const QImage& image, const QRect& area);

class DeviceContext {
 public:
  // Paints into `image`, which must outlive the device context. An image
  // that cannot be painted on (null, or a format QPainter cannot paint) is
  // left as it is: the context keeps its state but draws nothing.
  explicit DeviceContext(QImage& image);
  // Paints through `painter`, active on a vector device, with logical
  // coordinates mapped by `to_device`; the painter's state is as it was
  // once the context is destroyed. Needs a QGuiApplication (the cell font).
  DeviceContext(QPainter& painter, const QTransform& to_device);
  ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  static GdiObject CreateSolidBrush(Rgb colour);
  // A pen of `width` pixels (0 counts as 1); 0 for a style other than
  // PS_SOLID and PS_NULL. A PS_NULL pen draws nothing.
  static GdiObject CreatePen(PenStyle style, int width, Rgb colour);
  // Deletes a created object; fails (returns false) for stock objects, for
  // unknown handles and for an object still selected in a live context.
  static bool DeleteObject(GdiObject object);
  // Created objects not yet deleted, over the whole process.
  static int LiveObjectCount();

  // Selects a brush or pen; returns the previously selected one of that kind,
  // or 0 (and selects nothing) for a handle that is not a live object.
  GdiObject SelectObject(GdiObject object);
  GdiObject SelectedBrush() const;
  GdiObject SelectedPen() const;
  // True while an object that is not a stock object is selected.
  bool HasCreatedObjectSelected() const;

  // Fills left ≤ x < right, top ≤ y < bottom with a brush (not the selected
  // one); an empty rectangle or a handle that is no brush fills nothing.
  void FillRect(const Rect& rect, GdiObject brush);
  // The same extent: the outline drawn with the current pen (1 pixel inside
  // the edges), the interior filled with the current brush. With a PS_NULL
  // pen the brush fills the whole extent.
  void Rectangle(int left, int top, int right, int bottom);
  void MoveTo(int x, int y);
  // A line with the current pen from the current position up to, but not
  // including, (x, y); the current position becomes (x, y).
  void LineTo(int x, int y);

  // Returns the previous mode; a mode other than OPAQUE and TRANSPARENT is
  // refused with 0 and changes nothing.
  int SetBkMode(int mode);
  Rgb SetBkColor(Rgb colour);
  Rgb SetTextColor(Rgb colour);
  int GetBkMode() const;
  Rgb GetBkColor() const;
  Rgb GetTextColor() const;

  // Draws `count` bytes of the CP932 text at (x, y), in fixed cells, the
  // glyphs in the text colour without antialiasing and inside their cells.
  // A lone lead byte is a single-byte cell; a character that does not decode
  // shows as U+FFFD; a control character gets its cell but no glyph.
  void TextOut(int x, int y, const char* text, int count);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace kavrel
