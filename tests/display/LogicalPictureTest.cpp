// The drawing area's logical picture: the table and the graph painted at a
// whole device pixel ratio above 1 give back, pixel for pixel, the picture
// painted at a ratio of 1.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include "display/GraphPainter.h"
#include "display/ResultTablePainter.h"
#include "platform/paint/DeviceContext.h"
#include "tax/CaseComputation.h"
#include "tests/support/qt/PixelProbe.h"

namespace kavrel {
namespace {

using namespace test;

QImage PaintedArea(const ResultSlots& results, qreal ratio) {
  QImage image = FilledImage(kWhite, 610, 326, ratio);
  DeviceContext dc(image);
  PaintResultTable(dc, results);
  PaintGraph(dc, results);
  return image;
}

TEST(LogicalPicture, AWholeRatioGivesThePictureAtRatioOne) {
  const ResultSlots results = ComputeResultSlots("1", "2", "100000");
  const QImage expected = PaintedArea(results, 1);
  for (const qreal ratio : {1.0, 2.0, 3.0}) {
    const QImage picture = LogicalPicture(PaintedArea(results, ratio), QRect(0, 0, 610, 326));
    EXPECT_EQ(picture.size(), QSize(610, 326)) << ratio;
    EXPECT_EQ(picture.devicePixelRatio(), 1.0) << ratio;
    EXPECT_EQ(picture, expected) << ratio;
  }
}

TEST(LogicalPicture, AnAreaBeyondTheImageIsBlackThere) {
  const QImage image = FilledImage(kWhite, 10, 10, 2);
  const QImage picture = LogicalPicture(image, QRect(5, 5, 10, 10));
  EXPECT_EQ(ExtentOf(picture, kWhite).Box, QRect(0, 0, 5, 5));
  EXPECT_EQ(ExtentOf(picture, kBlack).Count, 100 - 25);
}

}  // namespace
}  // namespace kavrel
