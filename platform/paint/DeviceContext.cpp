/*
 * Offers a GDI-like drawing interface on top of QPainter, either onto a QImage, where logical
 * coordinates are turned into device pixels here, or onto a borrowed painter, whose world
 * transform does the scaling. Brushes and pens live in one process-wide table and are known by
 * handle; a context holds two handles and looks them up when it draws. Filled rectangles and lines
 * both end in State::Fill, while text goes cell by cell through GlyphCells on an image or CellFont
 * on a vector device. Selecting an object raises its count in the table, and an object must be
 * deselected everywhere before it can be deleted.
 */
#include "platform/paint/DeviceContext.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/paint/CellFont.h"
#include "platform/paint/GlyphCells.h"
#include "platform/text/Cp932.h"

namespace kavrel {
namespace {

// Brushes and pens share one range of handles, so the kind is what tells SelectObject which slot
// to change and stops FillRect from taking a pen.
enum class ObjectKind { Brush, Pen };

// Style and Width matter for pens only; a brush keeps their defaults.
struct GdiObjectInfo {
  ObjectKind Kind;
  Rgb Colour;
  PenStyle Style = PS_SOLID;
  int Width = 1;
  int Selections = 0;  // live device contexts that have it selected
};

// Handles start above 0 because CreatePen and SelectObject return 0 for failure. Created objects
// count up from 0x100, clear of the two stock handles.
constexpr GdiObject kWhiteBrush = 1;
constexpr GdiObject kBlackPen = 2;
constexpr GdiObject kFirstCreated = 0x100;

// The objects of the process; painting runs on the one GUI thread only.
class ObjectTable {
 public:
  static ObjectTable& Instance() {
    static ObjectTable table;
    return table;
  }

  GdiObject Add(const GdiObjectInfo& info) {
    const GdiObject handle = next_++;
    objects_.emplace(handle, info);
    return handle;
  }
  // The pointer stays valid while other objects are added, since an unordered_map does not move
  // its elements, but not past the removal of this one.
  GdiObjectInfo* Find(GdiObject handle) {
    auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : &it->second;
  }
  bool Remove(GdiObject handle) {
    if (IsStock(handle)) return false;
    auto it = objects_.find(handle);
    if (it == objects_.end() || it->second.Selections > 0) return false;
    objects_.erase(it);
    return true;
  }
  // The two stock objects are put in by the constructor and cannot be removed, so they are
  // subtracted: a table of 5 entries holds 3 created ones.
  int CreatedCount() const { return static_cast<int>(objects_.size()) - 2; }
  static bool IsStock(GdiObject handle) { return handle == kWhiteBrush || handle == kBlackPen; }

 private:
  ObjectTable() {
    objects_.emplace(kWhiteBrush, GdiObjectInfo{ObjectKind::Brush, Rgb{255, 255, 255}});
    objects_.emplace(kBlackPen, GdiObjectInfo{ObjectKind::Pen, Rgb{0, 0, 0}});
  }
  std::unordered_map<GdiObject, GdiObjectInfo> objects_;
  GdiObject next_ = kFirstCreated;
};

QColor ToQColor(Rgb colour) { return QColor(colour.Red, colour.Green, colour.Blue); }

// An unknown handle is ignored.
void AddSelection(GdiObject handle, int delta) {
  if (GdiObjectInfo* info = ObjectTable::Instance().Find(handle)) info->Selections += delta;
}

}  // namespace

struct DeviceContext::State {
  explicit State(QImage& target) : Image(&target), Ratio(target.devicePixelRatio()) {}
  explicit State(QPainter& painter) : Borrowed(&painter) {}

  QImage* Image = nullptr;       // painted in device pixels; null when painting figures
  QPainter* Borrowed = nullptr;  // the painter of a vector device, not owned
  qreal Ratio = 1;
  QPainter Own;
  // Must stay declared after Borrowed and Own: members are initialised in declaration order, and
  // this reference is bound by reading the one and perhaps naming the other.
  QPainter& Painter = Borrowed != nullptr ? *Borrowed : Own;
  GdiObject Brush = kWhiteBrush;
  GdiObject Pen = kBlackPen;
  int X = 0;
  int Y = 0;
  int BkMode = OPAQUE;
  Rgb BkColour{255, 255, 255};
  Rgb TextColour{0, 0, 0};

  int Device(int logical) const { return DevicePixelEdge(logical, Ratio); }

  // Fills the logical pixels left ≤ x < right, top ≤ y < bottom, each one a
  // block of device pixels with shared edges, so figures tile without gaps.
  void Fill(int left, int top, int right, int bottom, Rgb colour) {
    if (!Painter.isActive() || right <= left || bottom <= top) return;
    // A vector device gets logical coordinates unrounded; its painter's transform maps them.
    if (Image == nullptr) {
      Painter.fillRect(QRectF(left, top, right - left, bottom - top), ToQColor(colour));
      return;
    }
    const int x0 = Device(left), y0 = Device(top);
    Painter.fillRect(QRect(x0, y0, Device(right) - x0, Device(bottom) - y0), ToQColor(colour));
  }

  // The pixel of a pen at a point of a line: a square of the pen's width.
  void Plot(int x, int y, const GdiObjectInfo& pen) {
    // The square is centred for odd widths and reaches one pixel further right and down for even
    // ones: at x = 10, width 3 covers 9 to 11, width 2 covers 10 to 11 and width 4 covers 9 to 12.
    const int width = std::max(1, pen.Width);
    const int offset = (width - 1) / 2;
    Fill(x - offset, y - offset, x - offset + width, y - offset + width, pen.Colour);
  }

  // A line from (x0, y0) up to but not including (x1, y1), by Bresenham's
  // algorithm; horizontal and vertical lines are one fill.
  void Line(int x0, int y0, int x1, int y1, const GdiObjectInfo& pen) {
    if (pen.Style == PS_NULL) return;
    const int width = std::max(1, pen.Width);
    // Drawn backwards, the start is still included and the end left out: from x = 5 to x = 2 the
    // fill runs from 3 up to 6, which is pixels 3, 4 and 5. A line of no length draws nothing.
    if (width == 1 && (x0 == x1 || y0 == y1)) {
      if (y0 == y1 && x0 != x1)
        Fill(x0 < x1 ? x0 : x1 + 1, y0, x0 < x1 ? x1 : x0 + 1, y0 + 1, pen.Colour);
      else if (x0 == x1 && y0 != y1)
        Fill(x0, y0 < y1 ? y0 : y1 + 1, x0 + 1, y0 < y1 ? y1 : y0 + 1, pen.Colour);
      return;
    }
    // The error term holds dx and a negated dy, so one loop serves every slope and direction. From
    // (0, 0) to (4, 2), dx = 4, dy = -2 and the error starts at 2; the points plotted are (0, 0),
    // (1, 1), (2, 1) and (3, 2).
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    while (x0 != x1 || y0 != y1) {
      Plot(x0, y0, pen);
      // Taken once before both tests, because the first one changes the error; when both hold, the
      // step is diagonal.
      const int twice = 2 * error;
      if (twice >= dy) {
        error += dy;
        x0 += sx;
      }
      if (twice <= dx) {
        error += dx;
        y0 += sy;
      }
    }
  }

  // The CP932 text at (x, y), cell by cell: each cell composed once and
  // then copied, over what is there in OPAQUE mode, blended in TRANSPARENT.
  void Text(int x, int y, std::string_view bytes) {
    if (Image == nullptr) {
      TextAsGlyphs(x, y, bytes);
      return;
    }
    GlyphCells& cells = GlyphCells::Instance();
    const QRgb text = ToQColor(TextColour).rgb();
    const QRgb background = ToQColor(BkColour).rgb();
    const bool opaque = BkMode == OPAQUE;
    const QImage::Format format = Image->format();
    const int y0 = Device(y);
    const int height = Device(y + CellFont::kCellHeight) - y0;
    // Source mode overwrites the pixels instead of blending with them.
    if (opaque) Painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (std::size_t pos = 0; pos < bytes.size();) {
      const auto length = static_cast<std::size_t>(Cp932CharLength(bytes, pos));
      const int width = length == 2 ? CellFont::kWideWidth : CellFont::kNarrowWidth;
      const std::string_view character = bytes.substr(pos, length);
      const int x0 = Device(x);
      // The width is the distance between two rounded edges, not a rounded width, so neighbouring
      // cells meet exactly. At a ratio of 1.3, narrow cells from x = 0 have edges at 0, 10, 21 and
      // 31 and are 10, 11 and 10 device pixels wide.
      const QSize size(Device(x + width) - x0, height);
      Painter.drawImage(QPoint(x0, y0),
                        opaque ? cells.Opaque(character, text, background, size, format)
                               : cells.Transparent(character, text, size));
      x += width;
      pos += length;
    }
    // The painter lives as long as the context, and a later TRANSPARENT text needs blending again.
    if (opaque) Painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }

  // The same cells on a vector device: the background filled in OPAQUE
  // mode, then each character drawn as text of the cell font in its cell.
  void TextAsGlyphs(int x, int y, std::string_view bytes) {
    CellFont& font = CellFont::Instance();
    Painter.setPen(ToQColor(TextColour));
    for (std::size_t pos = 0; pos < bytes.size();) {
      const auto length = static_cast<std::size_t>(Cp932CharLength(bytes, pos));
      const int width = length == 2 ? CellFont::kWideWidth : CellFont::kNarrowWidth;
      if (BkMode == OPAQUE) Fill(x, y, x + width, y + CellFont::kCellHeight, BkColour);
      font.DrawGlyph(Painter, QPointF(x, y), bytes.substr(pos, length));
      x += width;
      pos += length;
    }
  }
};

// Halves round away from zero. At a ratio of 1.5 the edges 0, 1, 2, 3 become 0, 2, 3, 5, so the
// logical pixels between them are 2, 1 and 2 device pixels wide. Whatever must line up with a fill
// has to take its edges from here.
int DevicePixelEdge(int logical, double ratio) {
  return ratio == 1 ? logical : static_cast<int>(std::lround(logical * ratio));
}

// Samples one device pixel for each logical one, the top-left of the block that Fill would paint:
// at a ratio of 1.5, logical column 1 is read from device column 2. The area is in logical pixels
// and may reach beyond the image; what lies outside stays black.
QImage LogicalPicture(const QImage& image, const QRect& area) {
  QImage picture(area.size(), QImage::Format_RGB32);
  picture.fill(Qt::black);
  // Format_RGB32 has 32 bits per pixel, which the QRgb access to the scan lines below relies on.
  const QImage source = image.convertToFormat(QImage::Format_RGB32);
  const qreal ratio = source.devicePixelRatio();
  for (int y = 0; y < picture.height(); ++y) {
    const int device_y = DevicePixelEdge(area.top() + y, ratio);
    if (device_y < 0 || device_y >= source.height()) continue;
    const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(device_y));
    auto* to = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      const int device_x = DevicePixelEdge(area.left() + x, ratio);
      if (device_x >= 0 && device_x < source.width()) to[x] = from[device_x];
    }
  }
  return picture;
}

// The given transform replaces the painter's own rather than adding to it. The save here is paired
// with the restore in the destructor, so the painter must outlive the context, and the caller's
// own saves and restores must balance in between.
DeviceContext::DeviceContext(QPainter& painter, const QTransform& to_device)
    : state_(std::make_unique<State>(painter)) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setWorldTransform(to_device);
  painter.setFont(CellFont::Instance().Font());
  AddSelection(state_->Brush, 1);
  AddSelection(state_->Pen, 1);
}

// The image is painted in place and must outlive the context. A null image leaves the painter
// inactive, and fills and text then do nothing. QPainter scales by the image's pixel ratio by
// itself; the inverse scale set below cancels that, so at a ratio of 2 the coordinates from Device
// are not doubled again.
DeviceContext::DeviceContext(QImage& image) : state_(std::make_unique<State>(image)) {
  if (image.isNull() || !state_->Painter.begin(&image)) return;
  QPainter& painter = state_->Painter;
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // Work in device pixels; the glyphs set their own transform.
  painter.setWorldTransform(QTransform::fromScale(1 / state_->Ratio, 1 / state_->Ratio));
  AddSelection(state_->Brush, 1);
  AddSelection(state_->Pen, 1);
}

// Gives up the two selections, so that created objects left selected can be deleted afterwards.
DeviceContext::~DeviceContext() {
  AddSelection(state_->Brush, -1);
  AddSelection(state_->Pen, -1);
  if (state_->Borrowed != nullptr)
    state_->Borrowed->restore();
  else if (state_->Own.isActive())
    state_->Own.end();
}

GdiObject DeviceContext::CreateSolidBrush(Rgb colour) {
  return ObjectTable::Instance().Add(GdiObjectInfo{ObjectKind::Brush, colour});
}

GdiObject DeviceContext::CreatePen(PenStyle style, int width, Rgb colour) {
  if (style != PS_SOLID && style != PS_NULL) return 0;
  return ObjectTable::Instance().Add(GdiObjectInfo{ObjectKind::Pen, colour, style, width});
}

// False for a stock object, an unknown handle, or an object still selected in some context.
bool DeviceContext::DeleteObject(GdiObject object) {
  return ObjectTable::Instance().Remove(object);
}

int DeviceContext::LiveObjectCount() { return ObjectTable::Instance().CreatedCount(); }

// Returns the handle that was in the slot, so a caller can select it again and then delete its own
// object. Selecting the object already there leaves its count alone.
GdiObject DeviceContext::SelectObject(GdiObject object) {
  const GdiObjectInfo* info = ObjectTable::Instance().Find(object);
  if (!info) return 0;
  GdiObject& slot = info->Kind == ObjectKind::Brush ? state_->Brush : state_->Pen;
  const GdiObject previous = slot;
  if (object != previous) {
    AddSelection(object, 1);
    AddSelection(previous, -1);
    slot = object;
  }
  return previous;
}

GdiObject DeviceContext::SelectedBrush() const { return state_->Brush; }

GdiObject DeviceContext::SelectedPen() const { return state_->Pen; }

bool DeviceContext::HasCreatedObjectSelected() const {
  return !ObjectTable::IsStock(state_->Brush) || !ObjectTable::IsStock(state_->Pen);
}

// Uses the brush passed in, not the selected one. Unlike Rectangle, it does not swap reversed
// edges: such a rectangle is empty.
void DeviceContext::FillRect(const Rect& rect, GdiObject brush) {
  const GdiObjectInfo* info = ObjectTable::Instance().Find(brush);
  if (!info || info->Kind != ObjectKind::Brush) return;
  state_->Fill(rect.Left, rect.Top, rect.Right, rect.Bottom, info->Colour);
}

void DeviceContext::Rectangle(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  if (right == left || bottom == top) return;
  ObjectTable& table = ObjectTable::Instance();
  const GdiObjectInfo* brush = table.Find(state_->Brush);
  const GdiObjectInfo* pen = table.Find(state_->Pen);
  // Without an outline the brush covers the whole area, including the edge pixels a pen would have
  // taken.
  if (!pen || pen->Style == PS_NULL) {
    if (brush) state_->Fill(left, top, right, bottom, brush->Colour);
    return;
  }
  // The inside is filled first, so that a wide pen lies over it. For (0, 0, 10, 5) the fill covers
  // x 1 to 8 and y 1 to 3, and the outline runs along x = 0 and 9 and y = 0 and 4. As Line leaves
  // out its end point, each side starts at the corner where the one before stopped.
  if (brush) state_->Fill(left + 1, top + 1, right - 1, bottom - 1, brush->Colour);
  state_->Line(left, top, right - 1, top, *pen);
  state_->Line(right - 1, top, right - 1, bottom - 1, *pen);
  state_->Line(right - 1, bottom - 1, left, bottom - 1, *pen);
  state_->Line(left, bottom - 1, left, top, *pen);
}

void DeviceContext::MoveTo(int x, int y) {
  state_->X = x;
  state_->Y = y;
}

void DeviceContext::LineTo(int x, int y) {
  if (const GdiObjectInfo* pen = ObjectTable::Instance().Find(state_->Pen))
    state_->Line(state_->X, state_->Y, x, y, *pen);
  // The position moves even when a PS_NULL pen draws nothing.
  MoveTo(x, y);
}

// An unknown mode returns 0 and changes nothing; otherwise the previous mode is returned.
int DeviceContext::SetBkMode(int mode) {
  if (mode != OPAQUE && mode != TRANSPARENT) return 0;
  return std::exchange(state_->BkMode, mode);
}

Rgb DeviceContext::SetBkColor(Rgb colour) { return std::exchange(state_->BkColour, colour); }

Rgb DeviceContext::SetTextColor(Rgb colour) { return std::exchange(state_->TextColour, colour); }

int DeviceContext::GetBkMode() const { return state_->BkMode; }

Rgb DeviceContext::GetBkColor() const { return state_->BkColour; }

Rgb DeviceContext::GetTextColor() const { return state_->TextColour; }

// The count is in bytes, so a double-byte character counts as 2, and no terminator is needed. A
// negative count has to be turned away before the cast, which would make it huge. The position of
// MoveTo is neither used nor changed.
void DeviceContext::TextOut(int x, int y, const char* text, int count) {
  if (!text || count <= 0 || !state_->Painter.isActive()) return;
  state_->Text(x, y, std::string_view(text, static_cast<std::size_t>(count)));
}

}  // namespace kavrel
