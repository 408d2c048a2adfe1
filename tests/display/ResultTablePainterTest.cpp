// The result table painted into an image, read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include <QImage>

#include "display/ResultLayout.h"
#include "display/ResultTablePainter.h"
#include "display/ResultTableText.h"
#include "platform/paint/DeviceContext.h"
#include "tax/CaseComputation.h"
#include "tests/support/qt/PixelProbe.h"

namespace kavrel {
namespace {

using namespace test;

ResultSlots TypicalCase() { return ComputeResultSlots("1", "2", "100000"); }

// Sets a slot's text, length and offset together, since the painter depends on all three. The
// offset aligns the text to the right in seven cells of 8 pixels: one digit gives 48, seven digits
// give 0 and nine characters give -16. Text longer than the slot is cut so that the closing NUL
// still fits.
void SetSlot(ResultSlots& results, int slot, const char* text) {
  const std::string_view value = std::string_view(text).substr(0, ResultSlots::kTextSize - 1);
  std::memcpy(results.ResultText[slot], value.data(), value.size());
  results.ResultText[slot][value.size()] = '\0';
  const int length = static_cast<int>(value.size());
  results.ResultLen[slot] = static_cast<std::int16_t>(length);
  results.ResultOffset[slot] = static_cast<std::int16_t>((7 - length) * 8);
}

QImage PaintedTable(const ResultSlots& results) {
  QImage image = FilledImage(kWhite);
  DeviceContext dc(image);
  PaintResultTable(dc, results);
  return image;
}

// The band of row `row`: its 16-pixel text line across the panel.
Rect RowBand(int row) {
  // Right and bottom are exclusive, so the band covers x 20 to 291 and 16 rows.
  const int y = ResultLayout::RowY[row];
  return Rect{20, y, 292, y + 16};
}

TEST(ResultTable, PanelCoversTwentyToTwoNinetyOneAndThirtyToTwoEightyFive) {
  const QImage image = PaintedTable(TypicalCase());
  for (auto [x, y] : {std::pair{20, 30}, {291, 30}, {20, 285}, {291, 285}, {150, 30}, {20, 150}})
    EXPECT_EQ(PixelAt(image, x, y), kBlue) << x << ", " << y;
  for (auto [x, y] : {std::pair{19, 30}, {292, 30}, {20, 29}, {20, 286}, {292, 285}, {291, 286}})
    EXPECT_EQ(PixelAt(image, x, y), kWhite) << x << ", " << y;
  // Nothing outside the panel is touched.
  const int outside_white =
      ExtentOf(image, kWhite).Count - ExtentOf(image, kWhite, ResultLayout::Panel).Count;
  // The panel's own white text is subtracted first, which leaves only the surroundings. The panel
  // is 292 - 20 = 272 wide and 286 - 30 = 256 high, so 198860 - 69632 = 129228 pixels must still
  // be white.
  EXPECT_EQ(outside_white, 610 * 326 - 272 * 256);
}

TEST(ResultTable, RowsZeroToEightAreWhiteAndRowNineYellowOnBlue) {
  const QImage image = PaintedTable(TypicalCase());
  for (int row = 0; row < 10; ++row) {
    const Rgb text = row == 9 ? kYellow : kWhite;
    // Each row is also checked for the other text colour, so a colour carried over from a
    // neighbouring row is caught.
    const Rgb other = row == 9 ? kWhite : kYellow;
    SCOPED_TRACE(row);
    EXPECT_TRUE(OnlyColours(image, RowBand(row), kBlue, text));
    const ColourExtent extent = ExtentOf(image, text, RowBand(row));
    EXPECT_GT(extent.Count, 0);
    EXPECT_EQ(ExtentOf(image, other, RowBand(row)).Count, 0);
    // Label from x 40, unit up to 240 + 32.
    EXPECT_GE(extent.Box.left(), 40);
    // The label's first glyph must have ink within its first 8 pixels; a label that starts a cell
    // too far right fails here.
    EXPECT_LT(extent.Box.left(), 48);
    // The unit's second character occupies x 256 to 271, so the last ink of the row must fall in
    // that range.
    EXPECT_GE(extent.Box.right(), 256);
    EXPECT_LT(extent.Box.right(), 272);
  }
  // Between the rows, and in the double gap before row 9, only blue.
  for (int row = 0; row < 8; ++row) {
    // The loop ends with the gap after row 7, because the gap after row 8 is the wide one, checked
    // below from y 226 to 249.
    const int y = ResultLayout::RowY[row] + 16;
    EXPECT_TRUE(OnlyColours(image, Rect{20, y, 292, y + 4}, kBlue, kBlue)) << row;
  }
  EXPECT_TRUE(OnlyColours(image, Rect{20, 226, 292, 250}, kBlue, kBlue));
  EXPECT_TRUE(OnlyColours(image, Rect{20, 30, 292, 50}, kBlue, kBlue));
  EXPECT_TRUE(OnlyColours(image, Rect{20, 266, 292, 286}, kBlue, kBlue));
}

TEST(ResultTable, OneAndSevenDigitValuesBothEndBeforeX234) {
  ResultSlots results = TypicalCase();
  SetSlot(results, 1, "0");
  SetSlot(results, 2, "9999999");
  SetSlot(results, 9, "0");
  const QImage image = PaintedTable(results);
  struct Case {
    int Row;
    int FirstCell;
    Rgb Colour;
  };
  // FirstCell is the value column's start at 178 plus the slot's offset: 178 + 48 = 226 for one
  // digit and 178 + 0 for seven. Both values must end within the last cell, x 226 to 233.
  for (const Case& c : {Case{1, 226, kWhite}, Case{2, 178, kWhite}, Case{9, 226, kYellow}}) {
    SCOPED_TRACE(c.Row);
    const int y = ResultLayout::RowY[c.Row];
    // The value column lies between the longest label (to 152) and the unit.
    const ColourExtent value = ExtentOf(image, c.Colour, Rect{152, y, 240, y + 16});
    // Without any ink the box's edges would mean nothing, so the test stops here.
    ASSERT_GT(value.Count, 0);
    EXPECT_GE(value.Box.left(), c.FirstCell);
    EXPECT_LT(value.Box.left(), c.FirstCell + 8);
    EXPECT_GE(value.Box.right(), 226);
    EXPECT_LT(value.Box.right(), 234);
  }
}

TEST(ResultTable, RowsFourAndSixCarryTheSameLabel) {
  const QImage image = PaintedTable(TypicalCase());
  const int y4 = ResultLayout::RowY[4], y6 = ResultLayout::RowY[6];
  // The 96 pixels from x 40 hold the six 16-pixel characters of the label.
  EXPECT_EQ(image.copy(40, y4, 96, 16), image.copy(40, y6, 96, 16));
  // Row 3 has another label; were it equal as well, the match above could come from blank strips.
  EXPECT_NE(image.copy(40, y4, 96, 16), image.copy(40, ResultLayout::RowY[3], 96, 16));
}

TEST(ResultTable, LeavesOpaqueBlueBackgroundBlackTextAndNoObjectBehind) {
  QImage image = FilledImage(kWhite);
  DeviceContext dc(image);
  // The selection and the object count are taken before any painting, as the state the painter has
  // to return to.
  const GdiObject brush = dc.SelectedBrush();
  const GdiObject pen = dc.SelectedPen();
  const int live = DeviceContext::LiveObjectCount();
  // The second pass starts from the colours and modes that the first one left, so the result must
  // not depend on a fresh device context.
  for (int pass = 0; pass < 2; ++pass) {
    PaintResultTable(dc, TypicalCase());
    EXPECT_EQ(dc.GetTextColor(), kBlack);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetBkColor(), kBlue);
    EXPECT_EQ(dc.SelectedBrush(), brush);
    EXPECT_EQ(dc.SelectedPen(), pen);
    EXPECT_FALSE(dc.HasCreatedObjectSelected());
    EXPECT_EQ(DeviceContext::LiveObjectCount(), live);
  }
}

TEST(ResultTable, ShorterValueReplacesALongerOneWithoutLeftovers) {
  QImage image = FilledImage(kWhite);
  {
    DeviceContext dc(image);
    ResultSlots results = TypicalCase();
    // Seven digits start one cell further left than the six of 100000 painted next. Unless the
    // second painting clears that cell, the first digit stays visible.
    SetSlot(results, 0, "9999999");
    PaintResultTable(dc, results);
    PaintResultTable(dc, TypicalCase());
  }
  EXPECT_EQ(image, PaintedTable(TypicalCase()));
}

TEST(ResultTable, OutOfRangeTextsStayInTheirColumnAndSlot) {
  ResultSlots results = TypicalCase();
  // The text starts at 178 - 16 = 162, still to the right of the longest label's end at 152, and
  // its nine characters end at 162 + 72 = 234, where shorter values end too.
  SetSlot(results, 2, "-12345678");  // a sign and 8 digits: offset -16
  results.ResultLen[3] = 500;        // never read beyond the slot
  const QImage image = PaintedTable(results);
  const int y = ResultLayout::RowY[2];
  const ColourExtent value = ExtentOf(image, kWhite, Rect{152, y, 240, y + 16});
  ASSERT_GT(value.Count, 0);
  EXPECT_GE(value.Box.left(), 162);
  EXPECT_LT(value.Box.right(), 234);
  EXPECT_TRUE(OnlyColours(image, RowBand(3), kBlue, kWhite));
}

TEST(ResultTable, AccessibleTextListsTheTenRows) {
  const QStringList lines = ResultTableAccessibleText(TypicalCase()).split('\n');
  // Exactly ten lines also means that no line break follows the last row.
  ASSERT_EQ(lines.size(), 10);
  EXPECT_EQ(lines[0], QString::fromUtf8("課税価格 100000 千円"));
  EXPECT_EQ(lines[5], QString::fromUtf8("子供１人相続額 5875 千円"));
  EXPECT_EQ(lines[9], QString::fromUtf8("差し引き納税額 1294 千円"));
}

TEST(ResultTable, TextOfARowIsTheValueAsDrawn) {
  // Length replaces the stored length after SetSlot has set the right one, so text and length can
  // disagree. Name appears in the failure message.
  struct Row {
    const char* Name;
    const char* Text;
    int Length;  // -1: the text's own
    const char* Shown;
  };
  // The shorter of the two limits wins: length 3 cuts "100000" to "100", while length 500 on
  // "5875" ends at the NUL after four characters.
  const Row rows[] = {
      {"a length shorter than the text draws its bytes only", "100000", 3, "100"},
      {"a length beyond the slot stops at its NUL", "5875", 500, "5875"},
      {"a sign and eight digits", "-12345678", -1, "-12345678"},
      {"an empty text", "", -1, ""},
  };
  for (const Row& row : rows) {
    ResultSlots results = TypicalCase();
    SetSlot(results, 3, row.Text);
    if (row.Length >= 0) results.ResultLen[3] = static_cast<std::int16_t>(row.Length);
    const auto texts = ResultTableRows(results);
    EXPECT_EQ(texts[3].Value, QString::fromUtf8(row.Shown)) << row.Name;
    // The plain text must show the same value as the row list, here with tabs between label, value
    // and unit where the accessible text has spaces.
    EXPECT_EQ(ResultTablePlainText(results).split('\n')[3],
              QString::fromUtf8("配偶者相続額\t") + row.Shown + QString::fromUtf8("\t千円"))
        << row.Name;
  }
}

}  // namespace
}  // namespace kavrel
