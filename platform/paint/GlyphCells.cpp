/*
 * Composes glyph cells and keeps them in a hash for later drawings. Both lookups build a key,
 * return the kept cell on a hit, and otherwise paint one from the tinted mask and pass it to Keep,
 * where insertion and the size bound live. The returned references point into the hash, so use
 * each before the next lookup, which may insert or clear.
 */
#include "platform/paint/GlyphCells.h"

#include <QColor>
#include <QHashFunctions>
#include <QPainter>

#include <utility>

#include "platform/paint/CellFont.h"

namespace kavrel {
namespace {

constexpr qsizetype kMaxCells = 4096;

// The glyph's mask with its ink in `colour`, at one pixel per logical pixel.
QImage Inked(std::string_view cp932_char, QRgb colour) {
  QImage ink = CellFont::Instance().GlyphMask(cp932_char).copy();
  QPainter tint(&ink);
  // SourceIn keeps the mask's alpha and swaps its colour, so empty pixels stay transparent.
  tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
  tint.fillRect(ink.rect(), QColor::fromRgb(colour));
  return ink;
}

// A painter on a new cell, with the hints of the device context: figures
// without antialiasing, images enlarged pixel by pixel.
void Prepare(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

}  // namespace

GlyphCells& GlyphCells::Instance() {
  static GlyphCells cells;
  return cells;
}

const QImage& GlyphCells::Opaque(std::string_view cp932_char, QRgb text, QRgb background,
                                 QSize device_size, QImage::Format format) {
  // Forcing the alpha to 0xFF lets 0x00FF0000 and 0xFFFF0000 share a cell, as fromRgb ignores
  // alpha anyway.
  const Key key{CellFont::CharacterKey(cp932_char),
                text | 0xFF000000u,
                background | 0xFF000000u,
                device_size.width(),
                device_size.height(),
                static_cast<int>(format)};
  if (auto it = cells_.constFind(key); it != cells_.constEnd()) return *it;
  QImage cell(device_size, format);
  {
    // The inner scope ends the painter before the image it paints on is moved away.
    QPainter painter(&cell);
    Prepare(painter);
    const QRect area(QPoint(0, 0), device_size);
    painter.fillRect(area, QColor::fromRgb(background));
    painter.drawImage(area, Inked(cp932_char, text));
  }
  return Keep(key, std::move(cell));
}

const QImage& GlyphCells::Transparent(std::string_view cp932_char, QRgb text, QSize device_size) {
  const Key key{CellFont::CharacterKey(cp932_char),
                text | 0xFF000000u,
                0,
                device_size.width(),
                device_size.height(),
                -1};
  if (auto it = cells_.constFind(key); it != cells_.constEnd()) return *it;
  QImage ink = Inked(cp932_char, text);
  if (ink.size() == device_size) return Keep(key, std::move(ink));
  QImage cell(device_size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has uninitialised pixels, which the blending would otherwise show through.
  cell.fill(Qt::transparent);
  {
    QPainter painter(&cell);
    Prepare(painter);
    // Over nothing, blending keeps the enlarged ink as it is.
    painter.drawImage(QRect(QPoint(0, 0), device_size), ink);
  }
  return Keep(key, std::move(cell));
}

const QImage& GlyphCells::Keep(const Key& key, QImage cell) {
  // Clearing comes before the insertion, so the new cell survives: with 4096 kept, the next miss
  // leaves just one.
  if (cells_.size() >= kMaxCells) cells_.clear();
  return *cells_.insert(key, std::move(cell));
}

size_t qHash(const GlyphCells::Key& key, size_t seed) noexcept {
  return qHashMulti(seed, key.Character, key.Text, key.Background, key.Width, key.Height,
                    key.Format);
}

}  // namespace kavrel
