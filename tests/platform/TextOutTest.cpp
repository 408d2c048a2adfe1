// Text output in fixed cells: 8 × 16 for a single-byte character, 16 × 16 for
// a double-byte one, the point at the top-left of the first cell.
#include <gtest/gtest.h>

#include <string>

#include "platform/paint/DeviceContext.h"
#include "tests/support/qt/PixelProbe.h"

namespace kavrel {
namespace {

using test::ExtentOf;
using test::ExtentOtherThan;
using test::FilledImage;
using test::kBlue;
using test::kGrey;
using test::kWhite;
using test::kYellow;

constexpr const char kTaxablePrice[] = "\x89\xdb\x90\xc5\x89\xbf\x8a\x69";  // 課税価格
constexpr const char kThousandYen[] = "\x90\xe7\x89\x7e";                   // 千円

// Draws `text` at (x, y) white on blue in the given mode into a grey image.
QImage Text(const std::string& text, int mode = OPAQUE, int x = 10, int y = 4, qreal ratio = 1) {
  QImage image = FilledImage(kGrey, 120, 24, ratio);
  DeviceContext dc(image);
  dc.SetBkMode(mode);
  dc.SetBkColor(kBlue);
  dc.SetTextColor(kWhite);
  dc.TextOut(x, y, text.data(), static_cast<int>(text.size()));
  return image;
}

TEST(TextOut, OpaqueCellsHaveFixedWidthsAndHoldOnlyBackgroundAndGlyph) {
  struct Case {
    std::string Text;
    int Width;
  };
  const Case cases[] = {
      {"1234567", 56},                            // seven digits: x 10 to 65
      {"\x90\xe7", 16},                           // 千
      {kThousandYen, 32},                         // 千円
      {kTaxablePrice, 64},                        // 課税価格
      {std::string("1") + kThousandYen, 8 + 32},  // mixed widths
      {"\xb6\xc5", 16},                           // ｶﾅ: half-width katakana, one byte each
      {"\x82", 8},                                // a lone lead byte is one narrow cell
  };
  for (const Case& c : cases) {
    const QImage image = Text(c.Text);
    const test::ColourExtent painted = ExtentOtherThan(image, kGrey);
    EXPECT_EQ(painted.Box, QRect(10, 4, c.Width, 16)) << c.Text;
    EXPECT_EQ(painted.Count, c.Width * 16) << c.Text;
    const int blue = ExtentOf(image, kBlue).Count;
    const int white = ExtentOf(image, kWhite).Count;
    EXPECT_EQ(blue + white, c.Width * 16) << c.Text << ": only background and text colour";
    EXPECT_GT(white, c.Width) << c.Text << ": the glyphs have ink";
    EXPECT_GT(blue, white) << c.Text;
  }
}

TEST(TextOut, TheCountLimitsTheBytesDrawn) {
  QImage image = FilledImage(kGrey, 120, 24);
  DeviceContext dc(image);
  dc.TextOut(0, 0, "1234567", 3);
  dc.TextOut(0, 0, "ignored", 0);
  dc.TextOut(0, 0, nullptr, 5);
  EXPECT_EQ(ExtentOtherThan(image, kGrey).Box, QRect(0, 0, 24, 16));
}

TEST(TextOut, TransparentModeKeepsTheBackgroundAndInkStaysInTheCells) {
  const std::string text = std::string("Agj") + kTaxablePrice;
  const QImage image = Text(text, TRANSPARENT);
  EXPECT_EQ(ExtentOf(image, kBlue).Count, 0);
  const test::ColourExtent white = ExtentOf(image, kWhite);
  EXPECT_GT(white.Count, 40);
  EXPECT_TRUE(QRect(10, 4, 3 * 8 + 64, 16).contains(white.Box));
  EXPECT_EQ(ExtentOtherThan(image, kGrey).Count, white.Count);
}

TEST(TextOut, EachCharacterHasItsOwnGlyphAndASpaceHasNone) {
  const QImage one = Text("1");
  const QImage seven = Text("7");
  EXPECT_NE(one, seven);
  EXPECT_EQ(Text("1 1").copy(10, 4, 8, 16), one.copy(10, 4, 8, 16));
  EXPECT_EQ(Text("1 1").copy(26, 4, 8, 16), one.copy(10, 4, 8, 16));
  EXPECT_EQ(ExtentOf(Text(" "), kWhite).Count, 0);
  EXPECT_EQ(ExtentOf(Text("\t"), kWhite).Count, 0);
}

TEST(TextOut, GlyphsSitOnTheBaselineOfTheirCells) {
  // Cells at (10, 4): a digit stands on the baseline with room above it, a
  // descender goes below it, a double-byte glyph spans its wide cell.
  const QRect digit = ExtentOf(Text("1", TRANSPARENT), kWhite).Box.translated(-10, -4);
  EXPECT_GE(digit.top(), 1);
  EXPECT_GE(digit.bottom(), 11);
  EXPECT_LE(digit.bottom(), 13);
  const QRect descender = ExtentOf(Text("g", TRANSPARENT), kWhite).Box.translated(-10, -4);
  EXPECT_GT(descender.bottom(), digit.bottom());
  const QRect wide = ExtentOf(Text("\x90\xe7", TRANSPARENT), kWhite).Box.translated(-10, -4);  // 千
  EXPECT_GE(wide.width(), 12);
  EXPECT_LE(wide.right(), 15);
}

TEST(TextOut, TheTextColourIsTheOneSetAtTheCall) {
  QImage image = FilledImage(kGrey, 40, 20);
  DeviceContext dc(image);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kYellow);
  dc.TextOut(0, 0, "8", 1);
  dc.SetTextColor(kWhite);
  dc.TextOut(8, 0, "8", 1);
  EXPECT_TRUE(QRect(0, 0, 8, 16).contains(ExtentOf(image, kYellow).Box));
  EXPECT_TRUE(QRect(8, 0, 8, 16).contains(ExtentOf(image, kWhite).Box));
  EXPECT_EQ(ExtentOf(image, kYellow).Count, ExtentOf(image, kWhite).Count);
}

TEST(TextOut, TwiceTheDevicePixelRatioGivesTheSameTextEnlarged) {
  const std::string text = std::string("1234567") + kThousandYen;
  const QImage single = Text(text, OPAQUE, 3, 2, 1);
  const QImage doubled = Text(text, OPAQUE, 3, 2, 2);
  ASSERT_EQ(doubled.size(), single.size() * 2);
  QImage enlarged = single.scaled(single.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  enlarged.setDevicePixelRatio(2);
  EXPECT_EQ(enlarged.convertToFormat(QImage::Format_RGB32), doubled);
}

}  // namespace
}  // namespace kavrel
