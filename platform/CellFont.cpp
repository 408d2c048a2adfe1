/*
 * Chooses the font of text output and works out how its glyphs fit the fixed cells. The
 * constructor settles family, ascent and vertical scale on the first Instance call; the object is
 * const from then on, and HorizontalScale works from a width such as Advance measures.
 */
#include "platform/CellFont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace kavrel {
namespace {

constexpr const char* kPreferredFamily = "Unifont-JP";

// The preferred font covers every character on its own, so no glyph of
// other metrics is merged in; a fallback may borrow from other fonts.
QFont CellQFont(const QString& family, bool own_glyphs_only) {
  QFont font(family);
  // Set in pixels, not points, so that the screen's resolution does not change the glyph size.
  font.setPixelSize(CellFont::kCellHeight);
  font.setStyleStrategy(own_glyphs_only
                            ? QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging)
                            : QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(false);
  return font;
}

// Any installed family that covers Japanese, or an empty string.
QString JapaneseFamily() {
  const QStringList families = QFontDatabase::families(QFontDatabase::Japanese);
  return families.isEmpty() ? QString() : families.first();
}

}  // namespace

const CellFont& CellFont::Instance() {
  // A local static is initialised once even when threads race here, so the constructor's note is
  // printed at most once.
  static const CellFont font;
  return font;
}

CellFont::CellFont() {
  if (QFontDatabase::families().contains(QString::fromLatin1(kPreferredFamily))) {
    font_ = CellQFont(QString::fromLatin1(kPreferredFamily), true);
    exact_ = true;
  } else {
    const QString fallback = JapaneseFamily();
    std::fprintf(stderr,
                 "kavrel: the font \"%s\" is not installed (Debian package fonts-unifont); "
                 "drawing text with \"%s\" scaled into the text cells\n",
                 kPreferredFamily,
                 fallback.isEmpty() ? "the default font" : fallback.toUtf8().constData());
    font_ = CellQFont(fallback, false);
  }
  const QFontMetricsF metrics(font_);
  const qreal height = metrics.ascent() + metrics.descent();
  // Only ever shrinks: a fallback 20 pixels high gets 16 / 20 = 0.8, one 14 high keeps 1.
  if (!exact_ && height > kCellHeight) vertical_scale_ = kCellHeight / height;
  ascent_ = metrics.ascent();
}

qreal CellFont::Advance(const QString& glyph) const {
  return QFontMetricsF(font_).horizontalAdvance(glyph);
}

// An advance of 20 in a cell of 16 gives 0.8; one of 6 in a cell of 8 stays 1, so narrow glyphs
// are not stretched.
qreal CellFont::HorizontalScale(qreal advance, int cell_width) const {
  if (exact_ || advance <= cell_width) return 1;
  return cell_width / advance;
}

}  // namespace kavrel
