#include "platform/paint/CellFont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/Cp932.h"

namespace kavrel {
namespace {

constexpr const char* kPreferredFamily = "Unifont-JP";

// The preferred font covers every character on its own, so no glyph of
// other metrics is merged in; a fallback may borrow from other fonts.
QFont CellQFont(const QString& family, bool own_glyphs_only) {
  QFont font(family);
  font.setPixelSize(CellFont::kCellHeight);
  font.setStyleStrategy(own_glyphs_only
                            ? QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging)
                            : QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(false);
  return font;
}

// A Gothic face of Japanese forms when one is installed, else any installed
// family that covers Japanese, else an empty string (the default font).
QString JapaneseFamily() {
  const QStringList families = QFontDatabase::families(QFontDatabase::Japanese);
  for (const char* preferred : {"IPAGothic", "Noto Sans CJK JP", "VL Gothic", "Takao Gothic"})
    if (families.contains(QString::fromLatin1(preferred))) return QString::fromLatin1(preferred);
  return families.isEmpty() ? QString() : families.first();
}

// The character of 1 or 2 CP932 bytes (at most two are read), U+FFFD when
// they do not decode.
QString GlyphOf(std::string_view cp932_char) {
  const std::size_t length = std::min<std::size_t>(cp932_char.size(), 2);
  const std::string utf8 = Cp932ToUtf8(cp932_char.substr(0, length));
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

int CellWidth(std::string_view cp932_char) {
  return cp932_char.size() >= 2 ? CellFont::kWideWidth : CellFont::kNarrowWidth;
}

bool IsControl(const QString& glyph) {
  return glyph.size() == 1 && (glyph.at(0).unicode() < 0x20 || glyph.at(0).unicode() == 0x7F);
}

// The tasks waiting for the font to be chosen, and whether it has been.
struct LoadWaiters {
  bool Loaded = false;
  std::vector<std::pair<QPointer<QObject>, std::function<void()>>> Tasks;
};

LoadWaiters& Waiters() {
  static LoadWaiters waiters;
  return waiters;
}

void RunFromEventLoop(QObject* context, std::function<void()> task) {
  if (context != nullptr) QTimer::singleShot(0, context, std::move(task));
}

}  // namespace

CellFont& CellFont::Instance() {
  static CellFont font;
  static const bool announced = [] {
    LoadWaiters& waiters = Waiters();
    waiters.Loaded = true;
    for (auto& [context, task] : std::exchange(waiters.Tasks, {}))
      RunFromEventLoop(context.data(), std::move(task));
    return true;
  }();
  (void)announced;
  return font;
}

void CellFont::WhenLoaded(QObject* context, std::function<void()> task) {
  LoadWaiters& waiters = Waiters();
  if (waiters.Loaded)
    RunFromEventLoop(context, std::move(task));
  else
    waiters.Tasks.emplace_back(context, std::move(task));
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
  if (!exact_ && height > kCellHeight) vertical_scale_ = kCellHeight / height;
  ascent_ = metrics.ascent();
}

quint32 CellFont::CharacterKey(std::string_view cp932_char) {
  const std::size_t length = std::min<std::size_t>(cp932_char.size(), 2);
  quint32 key = static_cast<quint32>(length) << 16;
  for (std::size_t i = 0; i < length; ++i)
    key |= quint32{static_cast<unsigned char>(cp932_char[i])} << (8 * i);
  return key;
}

const QImage& CellFont::GlyphMask(std::string_view cp932_char) {
  const quint32 key = CharacterKey(cp932_char);
  auto it = masks_.find(key);
  if (it != masks_.end()) return *it;
  return *masks_.insert(key, Rasterise(GlyphOf(cp932_char), CellWidth(cp932_char)));
}

void CellFont::DrawGlyph(QPainter& painter, QPointF cell, std::string_view cp932_char) const {
  const QString glyph = GlyphOf(cp932_char);
  if (glyph.isEmpty() || IsControl(glyph)) return;
  painter.save();
  painter.setFont(font_);
  painter.translate(cell);
  DrawInCell(painter, glyph, CellWidth(cp932_char));
  painter.restore();
}

QImage CellFont::Rasterise(const QString& glyph, int cell_width) const {
  QImage mask(cell_width, kCellHeight, QImage::Format_ARGB32_Premultiplied);
  mask.fill(Qt::transparent);
  if (glyph.isEmpty() || IsControl(glyph)) return mask;
  QPainter painter(&mask);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setFont(font_);
  painter.setPen(Qt::black);
  DrawInCell(painter, glyph, cell_width);
  return mask;
}

void CellFont::DrawInCell(QPainter& painter, const QString& glyph, int cell_width) const {
  // A fallback glyph wider than its cell is narrowed into it, and centred
  // when narrower; the preferred font's glyphs fill their cells already.
  const qreal advance = QFontMetricsF(font_).horizontalAdvance(glyph);
  const qreal sx = (exact_ || advance <= cell_width) ? 1 : cell_width / advance;
  const qreal inset = exact_ ? 0 : std::max<qreal>(0, (cell_width - advance * sx) / 2);
  painter.translate(inset, 0);
  painter.scale(sx, vertical_scale_);
  painter.drawText(QPointF(0, ascent_), glyph);
}

}  // namespace kavrel
