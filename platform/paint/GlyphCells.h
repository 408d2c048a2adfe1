// The cells that text output copies into an image: one CP932 character's
// glyph from the cell font, inked in the text colour and enlarged to the
// device pixels its cell covers in the image. An opaque cell is composed on
// the background colour and replaces the pixels under it; a transparent
// cell holds the ink alone and is blended over them.
//
// Either is pixel for pixel what filling the cell with the background (when
// opaque) and then blending the inked mask, enlarged to the cell, over it
// paints; composing it once takes the blending and the fill off every later
// drawing of the same character in the same colours.
//
// Kept for reuse, process-wide, for the GUI thread only (needs a
// QGuiApplication). A bound far above what the program's texts and colours
// need keeps arbitrary texts in arbitrary colours from growing it without
// end: on reaching it, the kept cells are dropped.
#pragma once

#include <QHash>
#include <QImage>
#include <QSize>
#include <QtGlobal>

#include <string_view>

namespace kavrel {

class GlyphCells {
 public:
  static GlyphCells& Instance();

  // The opaque cell of `cp932_char` (1 or 2 bytes; a lone lead byte is one)
  // of `device_size` pixels in `format`, the format of the image it is
  // copied into (one that QPainter paints on).
  const QImage& Opaque(std::string_view cp932_char, QRgb text, QRgb background, QSize device_size,
                       QImage::Format format);
  // The transparent cell (ARGB32 premultiplied) of `device_size` pixels.
  const QImage& Transparent(std::string_view cp932_char, QRgb text, QSize device_size);

  // The cells kept now, and dropping them all.
  qsizetype Count() const { return cells_.size(); }
  void Clear() { cells_.clear(); }

  struct Key {
    quint32 Character = 0;  // the bytes and their count
    QRgb Text = 0;
    QRgb Background = 0;  // 0 for a transparent cell
    int Width = 0;
    int Height = 0;
    int Format = 0;  // QImage::Format; -1 for a transparent cell
    friend bool operator==(const Key&, const Key&) = default;
  };

 private:
  GlyphCells() = default;
  const QImage& Keep(const Key& key, QImage cell);

  QHash<Key, QImage> cells_;
};

size_t qHash(const GlyphCells::Key& key, size_t seed = 0) noexcept;

}  // namespace kavrel
