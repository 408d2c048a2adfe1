// The comparison graph painted into an image, read back pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include <QImage>

#include "display/GraphPainter.h"
#include "platform/paint/DeviceContext.h"
#include "tax/CaseComputation.h"
#include "tests/support/qt/PixelProbe.h"

namespace kavrel {
namespace {

using namespace test;

// Replaces only the texts of slot 0 (property) and slot 9 (net tax) in a computed case; the
// lengths and offsets stay those of the original case. strncpy fills the rest of the copied range
// with NULs, so a short text leaves no old digits behind it.
ResultSlots WithValues(const char* property, const char* net) {
  ResultSlots results = ComputeResultSlots("1", "2", "100000");
  std::strncpy(results.ResultText[0], property, ResultSlots::kTextSize - 1);
  std::strncpy(results.ResultText[9], net, ResultSlots::kTextSize - 1);
  return results;
}

QImage PaintedGraph(const ResultSlots& results) {
  QImage image = FilledImage(kWhite);
  DeviceContext dc(image);
  PaintGraph(dc, results);
  return image;
}

// The frame spans x 300 to 591 and y 30 to 285, which is 292 × 256 = 74752 pixels. Of the image's
// 610 × 326 = 198860 pixels, 124108 must therefore stay white.
TEST(Graph, FrameOutlineAndAxisAreYellowOnBlue) {
  const QImage image = PaintedGraph(WithValues("100000", "1294"));
  // Outline: the frame's outermost pixels.
  for (auto [x, y] : {std::pair{300, 30},
                      {591, 30},
                      {300, 285},
                      {591, 285},
                      {450, 30},
                      {300, 100},
                      {591, 100},
                      {450, 285}})
    EXPECT_EQ(PixelAt(image, x, y), kYellow) << x << ", " << y;
  // Inside the outline.
  for (auto [x, y] :
       {std::pair{301, 31}, {590, 31}, {301, 284}, {590, 284}, {301, 239}, {301, 241}})
    EXPECT_EQ(PixelAt(image, x, y), kBlue) << x << ", " << y;
  // One pixel outside.
  for (auto [x, y] : {std::pair{299, 30}, {592, 30}, {300, 29}, {300, 286}, {592, 240}})
    EXPECT_EQ(PixelAt(image, x, y), kWhite) << x << ", " << y;
  // The axis: y 240 from x 300 to 591.
  const ColourExtent axis = ExtentOf(image, kYellow, Rect{300, 240, 592, 241});
  // 592 - 300 = 292: the axis row is yellow over its full width, the outline's own pixels at both
  // ends included.
  EXPECT_EQ(axis.Count, 292);
  // Nothing outside the frame is touched.
  EXPECT_EQ(ExtentOf(image, kWhite).Count, 610 * 326 - 292 * 256);
}

TEST(Graph, CaptionsStandInYellowUnderTheBars) {
  const QImage image = PaintedGraph(WithValues("100000", "1294"));
  const Rect band{301, 250, 591, 266};
  // A smoothed glyph edge would mix blue and yellow into a third colour and fail here.
  EXPECT_TRUE(OnlyColours(image, band, kBlue, kYellow));
  const ColourExtent property = ExtentOf(image, kYellow, Rect{301, 250, 470, 266});
  const ColourExtent net = ExtentOf(image, kYellow, Rect{470, 250, 591, 266});
  // An empty extent has no meaningful box, so the test stops before it compares edges.
  ASSERT_GT(property.Count, 0);
  ASSERT_GT(net.Count, 0);
  // QRect's right() is the last pixel inside the box, hence the strict comparison with the
  // exclusive ends 352 + 64 = 416 and 480 + 48 = 528.
  EXPECT_GE(property.Box.left(), 352);
  EXPECT_LT(property.Box.right(), 352 + 64);
  EXPECT_GE(net.Box.left(), 480);
  EXPECT_LT(net.Box.right(), 480 + 48);
}

// One property and net pair with the bars expected for it. H is net / property * 200, rounded with
// halves away from zero and kept within 0 to 200: 1294 / 100000 * 200 = 2.588 gives 3.
struct BarCase {
  const char* Property;
  const char* Net;
  bool Bar1;
  int H;  // red bar height; 0 also when it is not drawn
  // GoogleTest finds this friend by argument lookup and prints the case in words in its messages
  // instead of as raw bytes.
  friend void PrintTo(const BarCase& c, std::ostream* os) {
    *os << c.Property << " / " << c.Net << " -> " << c.H;
  }
};

class GraphBars : public ::testing::TestWithParam<BarCase> {};

TEST_P(GraphBars, GreenAndRedRectanglesStandOnTheAxis) {
  const BarCase& c = GetParam();
  const QImage image = PaintedGraph(WithValues(c.Property, c.Net));
  const ColourExtent green = ExtentOf(image, kGreen);
  const ColourExtent red = ExtentOf(image, kRed);
  if (c.Bar1) {
    // The green bar is always at full scale when it is drawn: rows 40 to 239, ending just above
    // the axis at y 240.
    EXPECT_EQ(green.Count, 80 * 200);
    EXPECT_EQ(green.Box, QRect(345, 40, 80, 200));
  } else {
    EXPECT_EQ(green.Count, 0);
  }
  EXPECT_EQ(red.Count, 80 * c.H);
  if (c.H > 0) {
    // The red bar grows upwards from row 239, so a height of 3 starts at 240 - 3 = 237. With a
    // height of 0 there is no red pixel and no box to compare.
    EXPECT_EQ(red.Box, QRect(465, 240 - c.H, 80, c.H));
  }
  // Neither bar ever reaches the axis or the frame's outline.
  EXPECT_EQ(ExtentOf(image, kYellow, Rect{300, 240, 592, 241}).Count, 292);
  // The outline's top row is counted too, since a bar taller than the frame would overwrite part
  // of it.
  EXPECT_EQ(ExtentOf(image, kYellow, Rect{300, 30, 592, 31}).Count, 292);
}

// The last rows separate the sign rules: a negative net gives height 0 beside a full green bar,
// while a negative property draws nothing, even for -500 / -1000, whose ratio is a positive 0.5.
INSTANTIATE_TEST_SUITE_P(
    Heights, GraphBars,
    ::testing::Values(BarCase{"100000", "1294", true, 3},  // 2.588
                      BarCase{"400", "1", true, 1},        // exactly 0.5
                      BarCase{"1000", "8", true, 2},       // 1.6
                      BarCase{"1000", "7", true, 1},       // 1.4
                      BarCase{"100000", "2", true, 0},     // 0.004: empty red rectangle
                      BarCase{"100000", "0", true, 0},     // net 0: bar 1 alone
                      BarCase{"0", "0", false, 0},         // property 0: no bars
                      BarCase{"1000", "1000", true, 200},  // full scale
                      // Out-of-range cases from a case file: clamped to the frame.
                      BarCase{"1000", "1001", true, 200}, BarCase{"1", "99999999", true, 200},
                      BarCase{"1000", "-500", true, 0}, BarCase{"-1000", "500", false, 0},
                      BarCase{"-1000", "-500", false, 0}));

TEST(Graph, LeavesYellowTextOpaqueBlueAndTheCallersObjectsSelected) {
  QImage image = FilledImage(kWhite);
  DeviceContext dc(image);
  // Both objects differ from what the painter uses, so a painter that failed to put the caller's
  // selection back would show up below.
  const GdiObject own_brush = DeviceContext::CreateSolidBrush(kWhite);
  const GdiObject own_pen = DeviceContext::CreatePen(PS_SOLID, 1, kWhite);
  dc.SelectObject(own_brush);
  dc.SelectObject(own_pen);
  // Counted after the two objects above exist, so that a higher number after painting means a
  // brush or pen left undeleted.
  const int live = DeviceContext::LiveObjectCount();
  // The three values take different paths: a visible red bar, a red bar rounded down to height 0,
  // and no red bar at all.
  for (const char* net : {"1294", "2", "0"}) {
    PaintGraph(dc, WithValues("100000", net));
    EXPECT_EQ(dc.GetTextColor(), kYellow);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetBkColor(), kBlue);
    EXPECT_EQ(dc.SelectedBrush(), own_brush);
    EXPECT_EQ(dc.SelectedPen(), own_pen);
    EXPECT_EQ(DeviceContext::LiveObjectCount(), live);
  }
  dc.SelectObject(DeviceContext::CreateSolidBrush(kWhite));  // frees own_brush's selection
  EXPECT_TRUE(DeviceContext::DeleteObject(own_brush));
}

TEST(Graph, BarsAtAnotherCornerMoveWithIt) {
  QImage image = FilledImage(kWhite);
  {
    DeviceContext dc(image);
    PaintGraphBars(dc, WithValues("100000", "1294"), 10, 20);
  }
  // With the frame's corner at 300, 30 the green bar starts at 345, 40, which is 45 right and 10
  // down. From corner 10, 20 that gives 55, 30. The red bar lies 165 right and ends 210 down, so
  // its top is 20 + 210 - 3 = 227.
  EXPECT_EQ(ExtentOf(image, kGreen).Box, QRect(55, 30, 80, 200));
  EXPECT_EQ(ExtentOf(image, kRed).Box, QRect(175, 227, 80, 3));
}

TEST(RoundToLong, NearestWithHalvesAwayFromZero) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  // The halves 2.5 and -2.5 rule out rounding to even. 0.49999999999999994 is the largest double
  // below 0.5; adding 0.5 to it yields 1.0, so an implementation that adds a half and truncates
  // would wrongly return 1. Values beyond 32 bits and the infinities stop at the nearest limit,
  // and NaN gives 0.
  const struct {
    double Value;
    std::int32_t Expected;
  } cases[] = {{0.0, 0},
               {-0.0, 0},
               {0.5, 1},
               {-0.5, -1},
               {2.5, 3},
               {-2.5, -3},
               {1.4, 1},
               {-1.4, -1},
               {2.588, 3},
               {0.004, 0},
               {199.5, 200},
               {0.49999999999999994, 0},
               {2147483646.4, 2147483646},
               {1e12, kMax},
               {-1e12, kMin},
               {std::nan(""), 0},
               {HUGE_VAL, kMax},
               {-HUGE_VAL, kMin}};
  for (const auto& c : cases) EXPECT_EQ(RoundToLong(c.Value), c.Expected) << c.Value;
}

// A leading blank and one sign are accepted and reading stops at the first character that is no
// digit, so " +12ab" gives 12. Text without a leading number, such as "x", "+-5" or an empty one,
// gives 0. Exact comparison works because these whole numbers have exact double values.
TEST(SlotValue, ReadsTheLeadingNumberOfTheText) {
  EXPECT_EQ(SlotValue(WithValues("100000", "x"), 0), 100000.0);
  EXPECT_EQ(SlotValue(WithValues("100000", "x"), 9), 0.0);
  EXPECT_EQ(SlotValue(WithValues(" +12ab", "-34"), 0), 12.0);
  EXPECT_EQ(SlotValue(WithValues(" +12ab", "-34"), 9), -34.0);
  EXPECT_EQ(SlotValue(WithValues("+-5", ""), 0), 0.0);
  EXPECT_EQ(SlotValue(WithValues("+-5", ""), 9), 0.0);
}

}  // namespace
}  // namespace kavrel
