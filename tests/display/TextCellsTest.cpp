// Text output copies cells composed once. They must paint exactly what
// filling each cell with the background and blending the glyph's inked mask
// over it, enlarged to the cell, paints: for every character the table and
// the graph draw, in every pair of colours they draw it in, in both
// background modes and at the device pixel ratios of real screens.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QTransform>

#include "display/GraphLayout.h"
#include "display/ResultLayout.h"
#include "platform/paint/CellFont.h"
#include "platform/paint/DeviceContext.h"
#include "platform/text/Cp932.h"
#include "tests/support/qt/PixelProbe.h"

namespace kavrel {
namespace {

using namespace test;

QColor ToColor(Rgb colour) { return QColor(colour.Red, colour.Green, colour.Blue); }

// An RGB32 image of `width` × `height` logical pixels at `ratio` in which
// neighbouring pixels differ, so that a cell that covers or keeps the wrong
// pixel shows.
QImage PatternImage(int width, int height, qreal ratio) {
  QImage image(qRound(width * ratio), qRound(height * ratio), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgb((x * 37) & 0xFF, (y * 53) & 0xFF, ((x + y) * 29) & 0xFF));
  return image;
}

// Text output by blending: per character, the cell filled in OPAQUE mode,
// then the mask inked in the text colour and drawn over it, enlarged to the
// cell's device pixels.
void BlendedTextOut(QImage& image, int x, int y, std::string_view text, int mode, Rgb ink_colour,
                    Rgb background) {
  const qreal ratio = image.devicePixelRatio();
  const auto device = [ratio](int logical) {
    return static_cast<int>(std::lround(logical * ratio));
  };
  QPainter painter(&image);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
  for (std::size_t pos = 0; pos < text.size();) {
    const auto length = static_cast<std::size_t>(Cp932CharLength(text, pos));
    const int width = length == 2 ? 16 : 8;
    const QRect cell(device(x), device(y), device(x + width) - device(x),
                     device(y + 16) - device(y));
    if (mode == OPAQUE) painter.fillRect(cell, ToColor(background));
    QImage ink = CellFont::Instance().GlyphMask(text.substr(pos, length)).copy();
    {
      QPainter tint(&ink);
      tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
      tint.fillRect(ink.rect(), ToColor(ink_colour));
    }
    painter.drawImage(cell, ink);
    x += width;
    pos += length;
  }
}

// Every text the table and the graph draw, and every character a value can
// hold.
std::vector<std::string> ProgramTexts() {
  using L = ResultLayout;
  using G = GraphLayout;
  std::vector<std::string> texts;
  for (int row = 0; row < L::kRows; ++row)
    texts.emplace_back(L::RowLabel[row], static_cast<std::size_t>(L::LabelLen[row]));
  texts.emplace_back(L::UnitText, static_cast<std::size_t>(L::kUnitLen));
  texts.emplace_back(G::PropertyCaption, static_cast<std::size_t>(G::kPropertyCaptionLen));
  texts.emplace_back(G::NetTaxCaption, static_cast<std::size_t>(G::kNetTaxCaptionLen));
  texts.emplace_back("-0123456789");
  return texts;
}

TEST(TextCells, PaintExactlyWhatBlendingTheGlyphsPainted) {
  struct Colours {
    Rgb Text;
    Rgb Background;
  };
  // Rows 0 to 8, and row 9 and the graph's captions.
  const Colours pairs[] = {{kWhite, kBlue}, {kYellow, kBlue}};
  // Inside the image, and partly beyond its top-left corner.
  const QPoint points[] = {{3, 5}, {-5, -3}};
  for (const qreal ratio : {1.0, 2.0, 1.5})
    for (const int mode : {OPAQUE, TRANSPARENT})
      for (const Colours& colours : pairs)
        for (const QPoint& point : points)
          for (const std::string& text : ProgramTexts()) {
            QImage expected = PatternImage(136, 24, ratio);
            QImage painted = expected.copy();
            BlendedTextOut(expected, point.x(), point.y(), text, mode, colours.Text,
                           colours.Background);
            {
              DeviceContext dc(painted);
              dc.SetBkMode(mode);
              dc.SetBkColor(colours.Background);
              dc.SetTextColor(colours.Text);
              dc.TextOut(point.x(), point.y(), text.data(), static_cast<int>(text.size()));
            }
            EXPECT_TRUE(painted == expected)
                << "text " << Cp932ToUtf8(text) << ", ratio " << ratio << ", mode " << mode
                << ", text colour " << testing::PrintToString(colours.Text) << ", at " << point.x()
                << ", " << point.y();
          }
}

}  // namespace
}  // namespace kavrel
