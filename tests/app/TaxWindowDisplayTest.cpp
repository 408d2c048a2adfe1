// The main window's result and graph commands and its repaints, read back
// from the drawing area's retained image.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QTest>

#include "app/Caption.h"
#include "app/TaxWindow.h"
#include "app/resources/Commands.h"
#include "display/GraphPainter.h"
#include "display/ResultTablePainter.h"
#include "display/ResultTableText.h"
#include "platform/paint/CellFont.h"
#include "platform/paint/GlyphCells.h"
#include "platform/widgets/RetainedSurface.h"
#include "tax/CaseComputation.h"
#include "tests/support/TaxCases.h"
#include "tests/support/qt/PixelProbe.h"

namespace kavrel {
namespace {

using namespace test;

// Drives the main window through its command numbers and repaints, then compares regions of its
// retained image, pixel for pixel, with what the painters draw alone on a fresh white image. A
// case goes in through Enter, the result command computes and paints the table, and the graph
// command or a repaint draws the graph from the last result. The table and graph rectangles split
// the 610 by 326 area into two panels, and white pixel counts show that nothing is drawn outside
// them. Object counts taken before and after a repaint show that it leaves no drawing objects
// behind.
constexpr Rect kTableArea{20, 30, 292, 286};
constexpr Rect kGraphArea{300, 30, 592, 286};

class WindowDisplay : public ::testing::Test {
 protected:
  WindowDisplay() : window_(nullptr, kMainTitle) {}

  // Writes the preconditions straight into the window without the input dialog. Nothing is
  // computed or painted here, so the shown result stays that of the last CM_RESULT.
  void Enter(const char* spouse, const char* children, const char* property) {
    window_.TaxCase = MakeCase(spouse, children, property);
  }
  const QImage& Image() const { return window_.DrawingArea().Image(); }
  QImage Area(const Rect& r) const {
    return Image().copy(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  }
  // A region is blank exactly when this equals Size of the same rectangle.
  int WhiteIn(const Rect& r) const { return ExtentOf(Image(), kWhite, r).Count; }
  static int Size(const Rect& r) { return (r.Right - r.Left) * (r.Bottom - r.Top); }
  // Height of the box around all red pixels, which is the net tax bar. The bars are scaled to 200
  // pixels for the whole property: 1294 of 100000 gives 2.588, drawn as 3.
  int RedHeight() const { return ExtentOf(Image(), kRed).Box.height(); }

  // The table or the graph of a case as the painters alone draw it.
  static QImage Expected(const ResultSlots& results, bool graph, const Rect& r) {
    QImage image = FilledImage(kWhite);
    {
      // The inner scope destroys the device context before the image is copied, so the drawing is
      // finished by then.
      DeviceContext dc(image);
      if (graph)
        PaintGraph(dc, results);
      else
        PaintResultTable(dc, results);
    }
    return image.copy(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  }

  TTaxWindow window_;
};

TEST_F(WindowDisplay, NothingIsPaintedBeforeTheFirstResult) {
  const int live = DeviceContext::LiveObjectCount();
  window_.RepaintClientArea();
  // The command counts as handled even though there is no result to draw, so Dispatch still
  // returns true.
  ASSERT_TRUE(window_.Dispatch(CM_GRAPH));
  window_.RepaintClientArea();
  // Every pixel of the 610 by 326 area is still white.
  EXPECT_EQ(ExtentOf(Image(), kWhite).Count, 610 * 326);
  EXPECT_EQ(DeviceContext::LiveObjectCount(), live);
  EXPECT_TRUE(window_.DrawingArea().accessibleDescription().isEmpty());
}

TEST_F(WindowDisplay, ResultCommandPaintsTheTableAtOnceAndNoGraph) {
  Enter("1", "2", "100000");
  ASSERT_TRUE(window_.Dispatch(CM_RESULT));
  EXPECT_EQ(window_.NoResult, 0);
  EXPECT_EQ(Area(kTableArea), Expected(ComputeResultSlots("1", "2", "100000"), false, kTableArea));
  // The white count equals the whole panel, 292 by 256 pixels, so the result command drew no part
  // of the graph.
  EXPECT_EQ(WhiteIn(kGraphArea), Size(kGraphArea));
  const QStringList rows = window_.DrawingArea().accessibleDescription().split('\n');
  // One row for each result text, with the net tax last. The size is asserted first because
  // rows[9] would be out of range in a shorter list.
  ASSERT_EQ(rows.size(), 10);
  EXPECT_EQ(rows[9], QString::fromUtf8("差し引き納税額 1294 千円"));
}

TEST_F(WindowDisplay, GraphStaysStaleAfterANewResultUntilTheGraphCommand) {
  Enter("1", "2", "100000");
  window_.Dispatch(CM_RESULT);
  window_.Dispatch(CM_GRAPH);
  EXPECT_EQ(RedHeight(), 3);
  const QImage first_graph = Area(kGraphArea);

  Enter("0", "1", "100000");  // net tax 8450 of 100000: 16.9 → 17 pixels
  window_.Dispatch(CM_RESULT);
  const ResultSlots second = ComputeResultSlots("0", "1", "100000");
  EXPECT_EQ(Area(kTableArea), Expected(second, false, kTableArea));
  // The table already shows the second case while the graph still shows the first; only the graph
  // command below brings them together.
  EXPECT_EQ(Area(kGraphArea), first_graph);
  EXPECT_EQ(window_.DrawingArea().accessibleDescription(), ResultTableAccessibleText(second));

  window_.Dispatch(CM_GRAPH);
  EXPECT_EQ(RedHeight(), 17);
  EXPECT_EQ(Area(kGraphArea), Expected(second, true, kGraphArea));
}

TEST_F(WindowDisplay, RepaintAfterAResultPaintsTableAndGraphOfTheLastResult) {
  Enter("1", "2", "100000");
  window_.Dispatch(CM_RESULT);
  // A repaint that computed from the entered case instead of the stored result would show this one
  // and fail the comparisons below.
  Enter("0", "0", "5");  // new preconditions, no new result
  const int live = DeviceContext::LiveObjectCount();
  window_.RepaintClientArea();
  const ResultSlots shown = ComputeResultSlots("1", "2", "100000");
  EXPECT_EQ(Area(kTableArea), Expected(shown, false, kTableArea));
  EXPECT_EQ(Area(kGraphArea), Expected(shown, true, kGraphArea));
  // The full-height bar is 80 pixels wide and 200 high. The exact count also shows that nothing is
  // drawn over it.
  EXPECT_EQ(ExtentOf(Image(), kGreen).Count, 80 * 200);
  EXPECT_EQ(RedHeight(), 3);
  // Everything outside the two panels is the window colour.
  EXPECT_EQ(ExtentOf(Image(), kWhite).Count - WhiteIn(kTableArea) - WhiteIn(kGraphArea),
            610 * 326 - Size(kTableArea) - Size(kGraphArea));
  EXPECT_EQ(DeviceContext::LiveObjectCount(), live);

  // Image() returns a reference, so a copy is needed: without it the image would be compared with
  // itself after the second repaint.
  const QImage first = Image().copy();
  window_.RepaintClientArea();
  EXPECT_EQ(Image(), first);
}

TEST_F(WindowDisplay, MaximizedTheAreaGrowsWithTableAndGraphInTheirPlaces) {
  window_.show();
  Enter("1", "2", "100000");
  window_.Dispatch(CM_RESULT);  // the table alone: the graph comes with the repaint
  const ResultSlots shown = ComputeResultSlots("1", "2", "100000");

  window_.setWindowState(Qt::WindowMaximized);
  QCoreApplication::processEvents();
  // Measured in device-independent pixels, so that a scaled screen does not change the expected
  // numbers.
  const QSize big = Image().deviceIndependentSize().toSize();
  ASSERT_GT(big.width(), 610);
  ASSERT_GT(big.height(), 326);
  EXPECT_EQ(Area(kTableArea), Expected(shown, false, kTableArea));
  EXPECT_EQ(Area(kGraphArea), Expected(shown, true, kGraphArea));
  // The rest of the larger area is the window colour.
  EXPECT_EQ(ExtentOf(Image(), kWhite).Count - WhiteIn(kTableArea) - WhiteIn(kGraphArea),
            big.width() * big.height() - Size(kTableArea) - Size(kGraphArea));

  window_.setWindowState(Qt::WindowNoState);
  QCoreApplication::processEvents();
  // The return to the normal size may post further events while the first ones are handled; these
  // are delivered before the size is read.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(Image().deviceIndependentSize().toSize(), QSize(610, 326));
  EXPECT_EQ(Area(kTableArea), Expected(shown, false, kTableArea));
  EXPECT_EQ(Area(kGraphArea), Expected(shown, true, kGraphArea));
}

TEST_F(WindowDisplay, OnceTheCellFontIsLoadedTheResultsFindTheirTextCellsComposed) {
  // The cells are shared by the whole process. Cells left by an earlier test would end the wait
  // below at once.
  GlyphCells::Instance().Clear();
  window_.show();
  // The first dialog loads the cell font; the window then composes the
  // table's and the graph's cells from the event loop.
  CellFont::Instance();
  // Waiting runs the event loop, which the composing needs; a plain loop on the count would never
  // see it change.
  ASSERT_TRUE(QTest::qWaitFor([] { return GlyphCells::Instance().Count() > 0; }));
  const qsizetype prepared = GlyphCells::Instance().Count();
  EXPECT_EQ(ExtentOf(Image(), kWhite).Count, 610 * 326) << "the drawing area is untouched";

  // Small, typical and the largest values, and the negative ones that texts
  // from a case file can give.
  const char* cases[][3] = {
      {"0", "0", "1"}, {"1", "2", "100000"}, {"1", "10", "9999999"}, {"1", "-3", "100000"}};
  for (const auto& c : cases) {
    Enter(c[0], c[1], c[2]);
    window_.Dispatch(CM_RESULT);
    window_.Dispatch(CM_GRAPH);
    window_.RepaintClientArea();
  }
  // An equal count means that none of the four cases, in table or graph, added a cell to those
  // prepared in advance.
  EXPECT_EQ(GlyphCells::Instance().Count(), prepared);
}

}  // namespace
}  // namespace kavrel
