// The font of text output: every character is drawn in a fixed cell, 8 × 16
// pixels for a single-byte CP932 character and 16 × 16 for a double-byte one.
//
// The preferred font, "Unifont-JP", has exactly these cells at a pixel size
// of 16. When it is not installed, a note goes once to standard error and any
// font that covers Japanese is used instead, its glyphs scaled into the cells.
#pragma once

#include <QFont>

class QChar;
class QString;

namespace kavrel {

class CellFont {
 public:
  static constexpr int kCellHeight = 16;
  static constexpr int kNarrowWidth = 8;
  static constexpr int kWideWidth = 16;

  // The process-wide font, chosen on first use (needs a QGuiApplication).
  static const CellFont& Instance();

  // The font to draw with: pixel size set, antialiasing off.
  const QFont& Font() const { return font_; }
  // True when the font's own cells are the fixed cells (no scaling needed).
  bool Exact() const { return exact_; }
  // The font's ascent: the baseline lies this far below the top of a cell
  // (before VerticalScale is applied).
  qreal Ascent() const { return ascent_; }
  // The width `glyph` takes in the font, before scaling.
  qreal Advance(const QString& glyph) const;
  // The factors that fit a glyph of `advance` into a cell of `cell_width`
  // pixels, and the font's height into the cell height (1 when it fits).
  qreal HorizontalScale(qreal advance, int cell_width) const;
  qreal VerticalScale() const { return vertical_scale_; }

 private:
  CellFont();
  QFont font_;
  bool exact_ = false;
  qreal ascent_ = 14;
  qreal vertical_scale_ = 1;
};

}  // namespace kavrel
