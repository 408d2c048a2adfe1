// The font of text output: every character is drawn in a fixed cell, 8 × 16
// pixels for a single-byte CP932 character and 16 × 16 for a double-byte one.
//
// The preferred font, "Unifont-JP", has exactly these cells at a pixel size
// of 16. When it is not installed, a note goes once to standard error and any
// font that covers Japanese is used instead, its glyphs scaled into the cells.
//
// Glyphs are rasterised once, without antialiasing, at one device pixel per
// logical pixel; a surface of a higher device pixel ratio enlarges these
// masks, so that its text is exactly the same figure at its resolution.
// GlyphCells composes them into the cells that text output copies.
#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <string_view>

class QPainter;

namespace kavrel {

class CellFont {
 public:
  static constexpr int kCellHeight = 16;
  static constexpr int kNarrowWidth = 8;
  static constexpr int kWideWidth = 16;

  // The process-wide font, chosen on first use (needs a QGuiApplication).
  // Used from the GUI thread only.
  static CellFont& Instance();

  // Runs `task` from the event loop once the font has been chosen: after
  // the first use, or at once (from the event loop, never within this call)
  // when that is past; never when `context` is destroyed before. Lets a
  // user of the font prepare what it will draw as soon as the font is
  // there, without loading the font before anything needs it.
  static void WhenLoaded(QObject* context, std::function<void()> task);

  // The font drawn with: pixel size 16, antialiasing off.
  const QFont& Font() const { return font_; }
  // True when the font's own cells are the fixed cells (no scaling needed).
  bool Exact() const { return exact_; }

  // The mask of one CP932 character (1 or 2 bytes) in its cell, 8 × 16 for
  // one byte and 16 × 16 for two (ARGB32 premultiplied): opaque black where
  // the glyph has ink, transparent elsewhere, nothing outside the cell. A
  // control character has an empty mask; one that does not decode shows
  // U+FFFD. Kept for reuse.
  const QImage& GlyphMask(std::string_view cp932_char);

  // Draws one CP932 character (1 or 2 bytes) as text in its cell, whose
  // top-left corner is `cell` in the painter's coordinates, with the
  // painter's pen: the glyph that GlyphMask rasterises, as the font's own
  // outline. A control character draws nothing.
  void DrawGlyph(QPainter& painter, QPointF cell, std::string_view cp932_char) const;

  // A key of one CP932 character: its bytes (at most two) and their count.
  static quint32 CharacterKey(std::string_view cp932_char);

 private:
  CellFont();
  QImage Rasterise(const QString& glyph, int cell_width) const;
  // Draws `glyph` into a cell of `cell_width` at the painter's origin.
  void DrawInCell(QPainter& painter, const QString& glyph, int cell_width) const;

  QFont font_;
  bool exact_ = false;
  qreal ascent_ = 14;
  qreal vertical_scale_ = 1;
  QHash<quint32, QImage> masks_;  // by the character's bytes and length
};

}  // namespace kavrel
