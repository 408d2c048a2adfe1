// The figures of the device context, pixel by pixel, its state and the
// accounting of brushes and pens.
#include <gtest/gtest.h>

#include "platform/paint/DeviceContext.h"
#include "tests/support/qt/PixelProbe.h"

namespace kavrel {
namespace {

using test::ExtentOf;
using test::ExtentOtherThan;
using test::FilledImage;
using test::kBlack;
using test::kBlue;
using test::kGrey;
using test::kRed;
using test::kWhite;
using test::kYellow;

// Paints with `paint` into a fresh grey image and returns it.
template <typename Paint>
QImage Painted(Paint paint, int width = 40, int height = 30, qreal ratio = 1) {
  // Width and height are logical units: with the default 40 by 30 and a ratio of 2 the image has
  // 80 by 60 pixels, and those are the pixels the probes count. Each call gets a new image and a
  // new context, so no selected object, colour or pen position carries over from one painting to
  // the next.
  QImage image = FilledImage(kGrey, width, height, ratio);
  DeviceContext dc(image);
  paint(dc);
  return image;
}

// Creates a brush for one painting call and deletes it afterwards.
template <typename Paint>
void WithBrush(Rgb colour, Paint paint) {
  // FillRect takes the handle directly, so the callers never select the brush. They must not leave
  // it selected in a live context either: DeleteObject refuses a selected object, and the
  // expectation below would fail.
  const GdiObject brush = DeviceContext::CreateSolidBrush(colour);
  paint(brush);
  EXPECT_TRUE(DeviceContext::DeleteObject(brush));
}

TEST(DeviceContextFill, IncludesLeftAndTopExcludesRightAndBottom) {
  QImage image;
  WithBrush(kRed, [&](GdiObject brush) {
    image = Painted([&](DeviceContext& dc) { dc.FillRect(Rect{5, 6, 15, 12}, brush); });
  });
  const test::ColourExtent red = ExtentOf(image, kRed);
  EXPECT_EQ(red.Box, QRect(QPoint(5, 6), QPoint(14, 11)));
  EXPECT_EQ(red.Count, 10 * 6);
  // The red pixels are among those that are not grey, so equal counts rule out blended or stray
  // pixels around the fill.
  EXPECT_EQ(ExtentOtherThan(image, kGrey).Count, red.Count);
}

TEST(DeviceContextFill, EmptyOrInvertedRectanglesAndForeignHandlesFillNothing) {
  WithBrush(kRed, [](GdiObject brush) {
    const QImage image = Painted([&](DeviceContext& dc) {
      // The first two rectangles have no width and no height, the third has right and bottom
      // before left and top. The last two calls have a good rectangle but a handle that is no
      // brush: 0 and the selected pen.
      dc.FillRect(Rect{5, 5, 5, 20}, brush);
      dc.FillRect(Rect{5, 5, 20, 5}, brush);
      dc.FillRect(Rect{20, 20, 5, 5}, brush);
      dc.FillRect(Rect{0, 0, 10, 10}, 0);
      dc.FillRect(Rect{0, 0, 10, 10}, dc.SelectedPen());
    });
    EXPECT_EQ(ExtentOtherThan(image, kGrey).Count, 0);
  });
}

TEST(DeviceContextFill, ClipsToTheImage) {
  WithBrush(kRed, [](GdiObject brush) {
    const QImage image = Painted([&](DeviceContext& dc) {
      // The fill starts outside the image and ends below it. What is left is x 0..2 over all 30
      // rows.
      dc.FillRect(Rect{-5, -5, 3, 100}, brush);
    });
    EXPECT_EQ(ExtentOf(image, kRed).Box, QRect(0, 0, 3, 30));
  });
}

TEST(DeviceContextRectangle, OutlineWithThePenInsideTheExtentInteriorWithTheBrush) {
  const GdiObject brush = DeviceContext::CreateSolidBrush(kBlue);
  const GdiObject pen = DeviceContext::CreatePen(PS_SOLID, 1, kYellow);
  const QImage image = Painted([&](DeviceContext& dc) {
    const GdiObject old_brush = dc.SelectObject(brush);
    const GdiObject old_pen = dc.SelectObject(pen);
    // Right and bottom are excluded here too: the figure covers x 4..23 and y 3..12, 20 by 10
    // pixels with the outline included.
    dc.Rectangle(4, 3, 24, 13);
    // SelectObject replaces only the object of the handle's own kind and returns the one it
    // replaced, so brush and pen can be put back in either order.
    dc.SelectObject(old_brush);
    dc.SelectObject(old_pen);
  });
  const test::ColourExtent yellow = ExtentOf(image, kYellow);
  const test::ColourExtent blue = ExtentOf(image, kBlue);
  EXPECT_EQ(yellow.Box, QRect(4, 3, 20, 10));
  // Each corner belongs to two sides and is counted once: 40 + 20 - 4 = 56. With the 18 * 8 = 144
  // pixels of the interior this makes the 200 pixels of the whole figure.
  EXPECT_EQ(yellow.Count, 2 * 20 + 2 * 10 - 4);
  EXPECT_EQ(blue.Box, QRect(5, 4, 18, 8));
  EXPECT_EQ(blue.Count, 18 * 8);
  EXPECT_EQ(ExtentOtherThan(image, kGrey).Count, 20 * 10);
  EXPECT_TRUE(DeviceContext::DeleteObject(brush));
  EXPECT_TRUE(DeviceContext::DeleteObject(pen));
}

TEST(DeviceContextRectangle, StockObjectsAndTheNullPen) {
  // With nothing selected, the context draws with its starting objects, a black pen and a white
  // brush. The figure is 4 by 4: 12 outline pixels around a 2 by 2 interior.
  const QImage stock = Painted([](DeviceContext& dc) { dc.Rectangle(2, 2, 6, 6); });
  EXPECT_EQ(ExtentOf(stock, kBlack).Count, 12);
  EXPECT_EQ(ExtentOf(stock, kWhite).Box, QRect(3, 3, 2, 2));

  const GdiObject pen = DeviceContext::CreatePen(PS_NULL, 1, kYellow);
  const QImage null_pen = Painted([&](DeviceContext& dc) {
    const GdiObject old = dc.SelectObject(pen);
    dc.Rectangle(2, 2, 6, 6);
    dc.SelectObject(old);
  });
  EXPECT_EQ(ExtentOf(null_pen, kYellow).Count, 0);
  // Without an outline the brush fills the whole 4 by 4 extent, the border pixels included, not
  // just the 2 by 2 interior seen above.
  EXPECT_EQ(ExtentOf(null_pen, kWhite).Box, QRect(2, 2, 4, 4));
  EXPECT_TRUE(DeviceContext::DeleteObject(pen));
}

TEST(DeviceContextLine, ExcludesTheEndPointInEveryDirection) {
  struct Case {
    QPoint From, To;
    QRect Box;
    int Count;
  };
  // The start point is drawn and the end point is not, so the count is the larger of the two
  // distances. Between x 2 and x 20 that is 18 pixels either way, but the box starts at 2 going
  // right and at 3 going left.
  const Case cases[] = {
      {{2, 5}, {20, 5}, QRect(2, 5, 18, 1), 18},  // rightwards: x 2..19
      {{20, 5}, {2, 5}, QRect(3, 5, 18, 1), 18},  // leftwards: x 20..3
      {{7, 1}, {7, 25}, QRect(7, 1, 1, 24), 24},  // downwards
      {{7, 25}, {7, 1}, QRect(7, 2, 1, 24), 24},  // upwards
      {{0, 0}, {5, 5}, QRect(0, 0, 5, 5), 5},     // diagonal
      {{10, 10}, {10, 10}, QRect(), 0},           // a point: nothing
  };
  for (const Case& c : cases) {
    const QImage image = Painted([&](DeviceContext& dc) {
      dc.MoveTo(c.From.x(), c.From.y());
      dc.LineTo(c.To.x(), c.To.y());
    });
    const test::ColourExtent ink = ExtentOf(image, kBlack);
    EXPECT_EQ(ink.Box, c.Box) << c.From.x() << "," << c.From.y();
    EXPECT_EQ(ink.Count, c.Count) << c.From.x() << "," << c.From.y();
  }
}

TEST(DeviceContextLine, ContinuesFromTheEndAndANullPenOnlyMoves) {
  const GdiObject null_pen = DeviceContext::CreatePen(PS_NULL, 1, kYellow);
  const QImage image = Painted([&](DeviceContext& dc) {
    dc.MoveTo(1, 1);
    const GdiObject old = dc.SelectObject(null_pen);
    dc.LineTo(10, 1);
    dc.SelectObject(old);
    dc.LineTo(10, 8);  // from (10, 1): the pen moved without drawing
    dc.LineTo(3, 8);
  });
  const test::ColourExtent black = ExtentOf(image, kBlack);
  // The visible part is two lines: (10, 1) down to (10, 8) gives y 1..7, and (10, 8) left to (3,
  // 8) gives x 10..4, 7 pixels each.
  EXPECT_EQ(black.Count, 7 + 7);
  EXPECT_EQ(black.Box, QRect(QPoint(4, 1), QPoint(10, 8)));
  // The corner (10, 8) is left out by the first line as its end and drawn by the second as its
  // start, so joined lines have neither a gap nor a pixel counted twice. Only the last end point,
  // (3, 8), stays grey.
  EXPECT_EQ(test::PixelAt(image, 10, 1), kBlack);
  EXPECT_EQ(test::PixelAt(image, 10, 8), kBlack);
  EXPECT_EQ(test::PixelAt(image, 3, 8), kGrey);
  EXPECT_TRUE(DeviceContext::DeleteObject(null_pen));
}

TEST(DeviceContextRatio, FiguresAtTwiceTheResolutionStayExact) {
  const GdiObject brush = DeviceContext::CreateSolidBrush(kRed);
  const GdiObject pen = DeviceContext::CreatePen(PS_SOLID, 1, kYellow);
  const QImage image = Painted(
      [&](DeviceContext& dc) {
        // The figures are given in logical units and checked in image pixels, each value doubled:
        // the fill of 10 by 6 at (5, 6) becomes 20 by 12 at (10, 12).
        dc.FillRect(Rect{5, 6, 15, 12}, brush);
        const GdiObject old = dc.SelectObject(pen);
        dc.MoveTo(1, 20);
        // The line covers x 1..29, 29 units. At twice the resolution this is 58 pixels from x 2,
        // and the pen of width 1 becomes two rows, 40 and 41.
        dc.LineTo(30, 20);
        dc.SelectObject(old);
      },
      40, 30, 2);
  ASSERT_EQ(image.size(), QSize(80, 60));
  EXPECT_EQ(ExtentOf(image, kRed).Box, QRect(10, 12, 20, 12));
  EXPECT_EQ(ExtentOf(image, kRed).Count, 20 * 12);
  EXPECT_EQ(ExtentOf(image, kYellow).Box, QRect(2, 40, 58, 2));
  EXPECT_EQ(ExtentOf(image, kYellow).Count, 58 * 2);
  EXPECT_TRUE(DeviceContext::DeleteObject(brush));
  EXPECT_TRUE(DeviceContext::DeleteObject(pen));
}

TEST(DeviceContextState, StartsAsGdiAndSettersReturnThePreviousValue) {
  QImage image = FilledImage(kGrey, 4, 4);
  DeviceContext dc(image);
  EXPECT_EQ(dc.GetBkMode(), OPAQUE);
  EXPECT_EQ(dc.GetBkColor(), kWhite);
  EXPECT_EQ(dc.GetTextColor(), kBlack);
  EXPECT_FALSE(dc.HasCreatedObjectSelected());

  // Each setter returns what the getter reported before the call, so a caller can keep that value
  // and restore it later. A refused background mode is reported as 0.
  EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
  EXPECT_EQ(dc.SetBkMode(42), 0);  // refused, mode kept
  EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
  EXPECT_EQ(dc.SetBkColor(kBlue), kWhite);
  EXPECT_EQ(dc.SetTextColor(kYellow), kBlack);
  EXPECT_EQ(dc.GetBkColor(), kBlue);
  EXPECT_EQ(dc.GetTextColor(), kYellow);
}

TEST(DeviceContextObjects, SelectedObjectsCannotBeDeletedAndNothingIsLeftAlive) {
  // The count is static and so shared by all contexts and tests of the program. It is compared
  // with its value at the start, not with zero.
  const int start = DeviceContext::LiveObjectCount();
  const GdiObject brush = DeviceContext::CreateSolidBrush(kBlue);
  const GdiObject pen = DeviceContext::CreatePen(PS_SOLID, 1, kYellow);
  ASSERT_NE(brush, 0u);
  ASSERT_NE(pen, 0u);
  EXPECT_NE(brush, pen);
  EXPECT_EQ(DeviceContext::LiveObjectCount(), start + 2);
  {
    QImage image = FilledImage(kGrey, 4, 4);
    DeviceContext dc(image);
    const GdiObject stock_brush = dc.SelectedBrush();
    const GdiObject stock_pen = dc.SelectedPen();
    EXPECT_EQ(dc.SelectObject(brush), stock_brush);
    EXPECT_EQ(dc.SelectObject(pen), stock_pen);
    // This is true while either the brush or the pen is a created one. It therefore stays true
    // after the brush is put back and turns false only with the pen.
    EXPECT_TRUE(dc.HasCreatedObjectSelected());
    EXPECT_FALSE(DeviceContext::DeleteObject(brush));
    EXPECT_FALSE(DeviceContext::DeleteObject(pen));

    EXPECT_EQ(dc.SelectObject(stock_brush), brush);
    EXPECT_TRUE(dc.HasCreatedObjectSelected());
    EXPECT_EQ(dc.SelectObject(stock_pen), pen);
    EXPECT_FALSE(dc.HasCreatedObjectSelected());
    // The starting objects are selected again at this point, and deleting them is refused as well.
    EXPECT_FALSE(DeviceContext::DeleteObject(stock_brush));
    EXPECT_FALSE(DeviceContext::DeleteObject(stock_pen));
    // A refused selection returns 0 and leaves the current objects in place.
    EXPECT_EQ(dc.SelectObject(0), 0u);
    EXPECT_EQ(dc.SelectedBrush(), stock_brush);
  }
  EXPECT_TRUE(DeviceContext::DeleteObject(brush));
  EXPECT_TRUE(DeviceContext::DeleteObject(pen));
  // Deleting twice is reported by false and does not lower the count a second time, as the next
  // check shows.
  EXPECT_FALSE(DeviceContext::DeleteObject(brush));  // already gone
  EXPECT_EQ(DeviceContext::LiveObjectCount(), start);
}

TEST(DeviceContextObjects, ADeletedBrushNoLongerSelectsOrPaints) {
  const GdiObject brush = DeviceContext::CreateSolidBrush(kRed);
  ASSERT_TRUE(DeviceContext::DeleteObject(brush));
  const QImage image = Painted([&](DeviceContext& dc) {
    // After the deletion the handle is treated like an unknown one: selecting it returns 0, and
    // filling with it draws nothing.
    EXPECT_EQ(dc.SelectObject(brush), 0u);
    dc.FillRect(Rect{0, 0, 10, 10}, brush);
  });
  EXPECT_EQ(ExtentOf(image, kRed).Count, 0);
}

// What ends with the context is the selection, not the pen itself. The pen can be deleted once the
// context is gone, and that call is still needed to bring the count back to its start.
TEST(DeviceContextObjects, AnObjectLeftSelectedIsFreedWithItsContext) {
  const int start = DeviceContext::LiveObjectCount();
  const GdiObject pen = DeviceContext::CreatePen(PS_SOLID, 1, kRed);
  {
    QImage image = FilledImage(kGrey, 4, 4);
    DeviceContext dc(image);
    dc.SelectObject(pen);
    EXPECT_FALSE(DeviceContext::DeleteObject(pen));
  }
  EXPECT_TRUE(DeviceContext::DeleteObject(pen));
  EXPECT_EQ(DeviceContext::LiveObjectCount(), start);
}

}  // namespace
}  // namespace kavrel
