// The result's page: its precondition lines and date, and the PDF read back
// by poppler: its text, its embedded font, one A4 page, and its rendering
// against the drawing area painted by the same painters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QImage>

#include "display/DrawingArea.h"
#include "display/GraphPainter.h"
#include "display/ResultPage.h"
#include "display/ResultTablePainter.h"
#include "platform/paint/DeviceContext.h"
#include "platform/text/Cp932.h"
#include "tax/CaseComputation.h"
#include "tests/support/TempFolder.h"
#include "tests/support/qt/PdfProbe.h"

namespace kavrel {
namespace {

using namespace test;

// The page's strings are CP932 while the expected literals are UTF-8, so they are converted before
// they are compared.
std::string Utf8(const std::string& cp932) { return Cp932ToUtf8(cp932); }

// Builds a page's content the way the tests need it: the slots computed from the three inputs, the
// same inputs kept as typed, and a fixed date so that the expected text does not depend on the day
// of the run.
ResultPageContent Content(const char* spouse, const char* children, const char* property,
                          bool with_graph = true) {
  ResultPageContent content;
  content.Table = ComputeResultSlots(spouse, children, property);
  // The graph shows the same case as the table; without it the member keeps its default and the
  // page has no graph.
  if (with_graph) content.Graph = content.Table;
  content.Spouse = spouse;
  content.Children = children;
  content.Property = property;
  content.Date = PageDate(1798243200, true);  // 2026-12-26 UTC
  return content;
}

// The drawing area as the window paints it, on white.
QImage AreaPicture(const ResultSlots& table, const ResultSlots* graph) {
  // Uses the drawing area's own size, so its pixels can be matched one to one with the rendered
  // page. A null graph leaves that part white.
  QImage image(kDrawingAreaWidth, kDrawingAreaHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  DeviceContext dc(image);
  PaintResultTable(dc, table);
  if (graph != nullptr) PaintGraph(dc, *graph);
  return image;
}

// The name is the same for every call, so a second PDF in one folder takes the place of the first;
// read each one before writing the next.
std::string WritePdf(const TempFolder& folder, const ResultPageContent& content) {
  const QByteArray pdf = ResultPagePdf(content);
  const std::string path = folder.File("page.pdf");
  WriteBytes(path, pdf.toStdString());
  return path;
}

TEST(ResultPage, PreconditionsInWordsAndAsTypedWhenNoPlainNumber) {
  struct Case {
    const char* Spouse;
    const char* Children;
    const char* Property;
    bool Changed;
    std::vector<std::string> Lines;
  };
  // Whole numbers gain words or a unit: spouse 1 and 0 become yes and no, children and property
  // get their counters. Anything else appears as typed and without a unit. The leading blank in "
  // 12" is enough to make it no plain number, which is why two spaces follow that colon. A changed
  // precondition adds a fourth line.
  const Case cases[] = {
      {"1",
       "2",
       "100000",
       false,
       {"配偶者: あり", "子供の人数: 2人", "取得財産の価額: 100000千円"}},
      {"0",
       "0",
       "1",
       true,
       {"配偶者: なし", "子供の人数: 0人", "取得財産の価額: 1千円",
        "※この結果の計算の後に、別の前提条件が入力されています。"}},
      {"x", "1a", "-5", false, {"配偶者: x", "子供の人数: 1a", "取得財産の価額: -5"}},
      {"", "", " 12", false, {"配偶者: ", "子供の人数: ", "取得財産の価額:  12"}},
  };
  // The content is built even for inputs that are no valid case, because only the typed texts
  // matter to these lines.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Spouse << "/" << c.Children << "/" << c.Property);
    ResultPageContent content = Content(c.Spouse, c.Children, c.Property);
    content.PreconditionsChanged = c.Changed;
    std::vector<std::string> lines;
    for (const std::string& line : PreconditionLines(content)) lines.push_back(Utf8(line));
    EXPECT_EQ(lines, c.Lines);
  }
}

// 1798243200 is exactly midnight UTC, so one second less must give the day before. Month and day
// have no leading zeros, as the first date shows.
TEST(ResultPage, TheDateIsTheDayInJapaneseNumbers) {
  EXPECT_EQ(Utf8(PageDate(0, true)), "1970年1月1日");
  EXPECT_EQ(Utf8(PageDate(1798243200, true)), "2026年12月26日");
  EXPECT_EQ(Utf8(PageDate(1798243200 - 1, true)), "2026年12月25日");
}

// The figures follow from one case, in thousands of yen: 100000 - 76500 = 23500 is taxable. Half
// of it, 11750, falls to the spouse, and the other half gives each of two children 5875. The taxes
// add up to 1412 + 2 * 588 = 2588, and the spouse's relief of 1294 leaves 1294 to pay.
TEST(ResultPage, ThePdfHoldsTheTableThePreconditionsAndTheScheduleAsText) {
  const TempFolder folder;
  const std::string path = WritePdf(folder, Content("1", "2", "100000"));
  const std::string text = PdfText(path);
  // Stops here when no text could be read, instead of reporting every expected string as missing.
  ASSERT_FALSE(text.empty());
  for (const char* expected : {"相続税額の試算",
                               "作成日: 2026年12月26日",
                               "1992年・1993年",
                               "配偶者: あり",
                               "子供の人数: 2人",
                               "取得財産の価額: 100000千円",
                               "課税価格",
                               "100000",
                               "基礎控除",
                               "76500",
                               "課税遺産総額",
                               "23500",
                               "配偶者相続額",
                               "11750",
                               "上記算出税額",
                               "1412",
                               "子供１人相続額",
                               "5875",
                               "588",
                               "算出税額合計",
                               "2588",
                               "配偶者税額軽減",
                               "1294",
                               "差し引き納税額",
                               "納税額",
                               "課税価格",
                               "計算の前提",
                               "シミュレーション",
                               "税務上の助言ではありません"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  // Content leaves PreconditionsChanged at its default, so the note about other inputs must not
  // appear.
  EXPECT_EQ(text.find("別の前提条件"), std::string::npos);

  // The strings searched for in the font and document listings contain the column spacing of those
  // listings, so they depend on that layout as well as on the PDF.
  const std::string fonts = PdfFonts(path);
  EXPECT_NE(fonts.find("Unifont-JP"), std::string::npos) << fonts;
  // name, type, encoding, then "emb": one font, embedded.
  EXPECT_NE(fonts.find("Identity-H       yes"), std::string::npos) << fonts;
  const std::string info = PdfInfo(path);
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  EXPECT_NE(info.find("Title:           相続税額の試算"), std::string::npos) << info;
}

TEST(ResultPage, TheRenderedPageShowsTheDrawingAreaInPlaceInItsColours) {
  const TempFolder folder;
  // A4 is 210 × 297 mm; dividing by 25.4 gives inches, and the page's resolution turns these into
  // pixels.
  const QSizeF a4(210 / 25.4 * kPagePixelsPerInch, 297 / 25.4 * kPagePixelsPerInch);
  const QPointF corner = ResultPageAreaTransform(a4).map(QPointF(0, 0));
  // If the corner fell between two pixels, rendering would blend neighbouring colours and the
  // exact comparison below could not hold.
  ASSERT_EQ(corner, corner.toPoint()) << "the drawing area lies on whole page pixels";
  for (const bool with_graph : {true, false}) {
    const ResultPageContent content = Content("0", "3", "9999999", with_graph);
    const std::string path = WritePdf(folder, content);
    const QImage window = AreaPicture(content.Table, with_graph ? &content.Table : nullptr);
    // At scale 2 the page is rendered at twice the resolution, so the corner is doubled too and
    // one window pixel covers a 2 × 2 block.
    for (const int scale : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "graph " << with_graph << ", scale " << scale);
      const QImage page = PdfPage(path, kPagePixelsPerInch * scale);
      ASSERT_FALSE(page.isNull());
      EXPECT_EQ(PixelsNotInPlace(window, page, corner.toPoint() * scale, scale, 0xFFFFFFFF), 0);
    }
  }
}

// The other tests leave out the creation time; passing one makes two separate writings comparable
// byte for byte. The content's own date is fixed already, so nothing else in it varies.
TEST(ResultPage, AFixedCreationTimeGivesTheSameBytes) {
  const ResultPageContent content = Content("1", "2", "100000");
  const QByteArray first = ResultPagePdf(content, 1798243200);
  ASSERT_TRUE(first.startsWith("%PDF-"));
  EXPECT_NE(first.indexOf("/CreationDate (D:20261226000000Z)"), -1);
  EXPECT_EQ(ResultPagePdf(content, 1798243200), first);
}

}  // namespace
}  // namespace kavrel
