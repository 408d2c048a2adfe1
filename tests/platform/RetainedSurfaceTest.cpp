// The retained drawing surface: painting outside the paint cycle goes into
// the image, repaints clear it to the window colour, paint events copy it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPalette>
#include <QResizeEvent>
#include <QWindow>

#include <functional>

#include "platform/widgets/RetainedSurface.h"
#include "tests/support/qt/PixelProbe.h"

namespace kavrel {
namespace {

using test::ExtentOf;
using test::ExtentOtherThan;
using test::kRed;
using test::kWhite;

// Runs the event loop until `done` holds, for at most five seconds.
bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// Counts the paint events of the object it watches.
class PaintCounter : public QObject {
 public:
  int Paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Paints;
    return false;
  }
};

void FillRed(DeviceContext& dc, const Rect& rect) {
  const GdiObject brush = DeviceContext::CreateSolidBrush(kRed);
  dc.FillRect(rect, brush);
  DeviceContext::DeleteObject(brush);
}

TEST(RetainedSurface, ANormalSizeImageClearedToTheWindowColour) {
  RetainedSurface surface(610, 326);
  EXPECT_EQ(surface.size(), QSize(610, 326));
  EXPECT_EQ(surface.sizeHint(), QSize(610, 326));
  EXPECT_EQ(surface.minimumSize(), QSize(610, 326));
  EXPECT_TRUE(surface.testAttribute(Qt::WA_OpaquePaintEvent));
  const QImage& image = surface.Image();
  EXPECT_EQ(image.deviceIndependentSize().toSize(), QSize(610, 326));
  EXPECT_EQ(ExtentOtherThan(image, kWhite).Count, 0);
}

TEST(RetainedSurface, AResizeClearsTheImageToTheNewSizeAndAsksForARepaint) {
  RetainedSurface surface(60, 40);
  surface.show();
  int requests = 0;
  QObject::connect(&surface, &RetainedSurface::RepaintRequested, [&] { ++requests; });
  std::unique_ptr<DeviceContext> dc = surface.GetDC();
  FillRed(*dc, Rect{0, 0, 60, 40});
  surface.ReleaseDC(std::move(dc));

  // A resize to the size it has (as the first show delivers) keeps the image.
  QResizeEvent same(surface.size(), surface.size());
  QCoreApplication::sendEvent(&surface, &same);
  EXPECT_EQ(requests, 0);
  EXPECT_EQ(ExtentOtherThan(surface.Image(), kWhite).Count, 60 * 40);

  surface.resize(90, 70);
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(surface.Image().deviceIndependentSize().toSize(), QSize(90, 70));
  EXPECT_EQ(ExtentOtherThan(surface.Image(), kWhite).Count, 0);

  // A paint event only shows the image; no request on the offscreen platform.
  surface.repaint();
  QCoreApplication::processEvents();
  EXPECT_EQ(requests, 1);
}

TEST(RetainedSurface, PaintingThroughGetDcIsShownAfterReleaseDc) {
  RetainedSurface surface(60, 40);
  surface.show();
  ASSERT_TRUE(
      WaitFor([&] { return surface.windowHandle() && surface.windowHandle()->isExposed(); }));
  PaintCounter counter;
  surface.installEventFilter(&counter);

  std::unique_ptr<DeviceContext> dc = surface.GetDC();
  FillRed(*dc, Rect{10, 5, 30, 15});
  surface.ReleaseDC(std::move(dc));
  EXPECT_EQ(ExtentOf(surface.Image(), kRed).Box, QRect(10, 5, 20, 10));
  EXPECT_TRUE(WaitFor([&] { return counter.Paints > 0; }));

  // What is shown is the image.
  const QImage shown = surface.grab().toImage();
  EXPECT_EQ(ExtentOf(shown, kRed).Box, QRect(10, 5, 20, 10));
  EXPECT_EQ(ExtentOf(shown, kRed).Count, 20 * 10);
}

TEST(RetainedSurface, RepaintClearsToTheWindowColourBeforeThePainter) {
  RetainedSurface surface(60, 40);
  QPalette palette = surface.palette();
  palette.setColor(QPalette::Base, QColor(0, 128, 0));
  surface.setPalette(palette);

  std::unique_ptr<DeviceContext> dc = surface.GetDC();
  FillRed(*dc, Rect{0, 0, 60, 40});
  surface.ReleaseDC(std::move(dc));

  int calls = 0;
  surface.Repaint([&](DeviceContext& painter) {
    ++calls;
    FillRed(painter, Rect{1, 2, 4, 6});
  });
  EXPECT_EQ(calls, 1);
  const QImage& image = surface.Image();
  EXPECT_EQ(ExtentOf(image, kRed).Box, QRect(1, 2, 3, 4));
  EXPECT_EQ(ExtentOf(image, Rgb{0, 128, 0}).Count, 60 * 40 - 3 * 4);
}

}  // namespace
}  // namespace kavrel
