// The shared widget-test helpers whose logic could be wrong: the pixel
// probe's extents and logical pixels, and the modal script's failures.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>

#include "tests/support/qt/ModalScript.h"
#include "tests/support/qt/PixelProbe.h"

namespace kavrel::test {
namespace {

TEST(PixelProbe, ExtentCountsAndBoundsThePixelsOfAColourWithinAnArea) {
  QImage image = FilledImage(kGrey, 10, 8);
  // The corner pixels of the red set are (2, 0) and (9, 6), so the box over all three is 8 wide
  // and 7 high.
  image.setPixel(2, 3, qRgb(255, 0, 0));
  image.setPixel(5, 6, qRgb(255, 0, 0));
  image.setPixel(9, 0, qRgb(255, 0, 0));
  const struct {
    Rect Area;
    int Count;
    // QRect takes left, top, width and height, while Rect above takes left, top, right and bottom:
    // the pixels (2, 3) and (5, 6) give QRect(2, 3, 4, 4).
    QRect Box;
  } cases[] = {
      {Rect{0, 0, 10, 8}, 3, QRect(2, 0, 8, 7)},       // the whole image
      {Rect{0, 1, 10, 8}, 2, QRect(2, 3, 4, 4)},       // from row 1: row 0 left out
      {Rect{2, 3, 5, 6}, 1, QRect(2, 3, 1, 1)},        // right and bottom outside
      {Rect{-5, -5, 100, 100}, 3, QRect(2, 0, 8, 7)},  // clipped to the image
      {Rect{3, 0, 5, 8}, 0, QRect()},                  // none
  };
  for (const auto& c : cases) {
    const ColourExtent red = ExtentOf(image, kRed, c.Area);
    EXPECT_EQ(red.Count, c.Count) << c.Area.Left << ", " << c.Area.Top;
    EXPECT_EQ(red.Box, c.Box) << c.Area.Left << ", " << c.Area.Top;
  }
  EXPECT_EQ(ExtentOf(image, kRed).Count, 3);
  EXPECT_EQ(ExtentOtherThan(image, kGrey).Box, QRect(2, 0, 8, 7));
  EXPECT_EQ(ExtentOf(image, kGrey).Count, 10 * 8 - 3);
  EXPECT_TRUE(OnlyColours(image, Rect{0, 0, 10, 8}, kGrey, kRed));
  EXPECT_FALSE(OnlyColours(image, Rect{0, 0, 10, 8}, kGrey, kBlue));
  // Passing one colour twice asks for a single-coloured area. Right is outside, so column 5 with
  // the red pixel (5, 6) is not looked at.
  EXPECT_TRUE(OnlyColours(image, Rect{0, 4, 5, 8}, kGrey, kGrey));
}

TEST(PixelProbe, LogicalPixelsScaleByTheDevicePixelRatio) {
  QImage image = FilledImage(kGrey, 4, 3, 2);
  ASSERT_EQ(image.size(), QSize(8, 6));
  // setPixel counts device pixels whatever the ratio, so this is the top left of the 2 × 2 block
  // that logical pixel (1, 2) covers.
  image.setPixel(2, 4, qRgb(0, 0, 255));
  EXPECT_EQ(LogicalPixelAt(image, 1, 2), kBlue);
  EXPECT_EQ(PixelAt(image, 1, 2), kGrey);
  EXPECT_EQ(PixelAt(image, 2, 4), kBlue);
}

TEST(ModalScript, UnscriptedLeftOpenOrLeftOverDialogsFail) {
  int result = 0;
  // The macro wants exactly one non-fatal failure containing the given text. The script is
  // declared inside the statement so that its destruction, too, happens while failures are being
  // captured.
  EXPECT_NONFATAL_FAILURE(
      {
        ModalScript script;
        result = ExecDialog(new QDialog);
      },
      "did not expect");
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_NONFATAL_FAILURE(
      {
        ModalScript script;
        script.Step([](QDialog&) {});
        result = ExecDialog(new QDialog);
      },
      "left the dialog open");
  EXPECT_EQ(result, IDCANCEL);
  // Two answers are scripted and one dialog opens, which leaves one over.
  EXPECT_NONFATAL_FAILURE(
      {
        ModalScript script;
        script.Cancel().Cancel();
        result = ExecDialog(new QDialog);
      },
      "1 scripted dialogs never opened");
  EXPECT_EQ(result, IDCANCEL);

  // The passing case runs outside the macro, so a failure reported here fails the test itself.
  ModalScript script;
  bool visible = false;
  script.Step([&](QDialog& dialog) {
    // Read inside the step, since the step has to run while the dialog is showing; after
    // ExecDialog returns it would be too late to tell.
    visible = dialog.isVisible();
    dialog.accept();
  });
  auto* dialog = new QDialog;
  dialog->setWindowTitle(QStringLiteral("caption"));
  EXPECT_EQ(ExecDialog(dialog), IDOK);
  EXPECT_TRUE(visible);
  EXPECT_EQ(script.Dialogs, std::vector<QString>{QStringLiteral("caption")});
}

}  // namespace
}  // namespace kavrel::test
