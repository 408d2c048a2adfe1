// kavrel-calc --png: the picture read back from the file it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QImage>

#include "display/GraphPainter.h"
#include "display/ResultTablePainter.h"
#include "platform/paint/DeviceContext.h"
#include "tax/CaseComputation.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support/qt/PixelProbe.h"
#include "tests/support/qt/QtStrings.h"

namespace kavrel {
namespace {

using namespace test;

// Runs the real program as a separate process, so the tests see its exit status and both output
// streams as a caller would.
ProgramResult Calc(const std::vector<std::string>& arguments) {
  return RunProgram(KAVREL_CALC_PATH, arguments);
}

// The expected picture, painted in this process by the table and graph painters. The inner block
// ends the device context before the image is returned.
QImage Painted(const char* spouse, const char* children, const char* property) {
  QImage image = FilledImage(kWhite);
  {
    DeviceContext dc(image);
    const ResultSlots results = ComputeResultSlots(spouse, children, property);
    PaintResultTable(dc, results);
    PaintGraph(dc, results);
  }
  return image;
}

class PngOutput : public ::testing::Test {
 protected:
  // Only builds a name inside the test's own folder; GoogleTest makes a new fixture, and so a new
  // folder object, for each test.
  std::string Path(const char* name) const { return dir_.File(name); }
  TempFolder dir_;
};

TEST_F(PngOutput, PictureIsTheDrawingAreaAfterResultAndGraph) {
  const std::string path = Path("typical.png");
  const ProgramResult run = Calc({"--png", path, "1", "2", "100000"});
  ASSERT_EQ(run.Status, 0);
  EXPECT_NE(run.Out.find("1294"), std::string::npos);  // the table is printed as well
  QImage picture(U(path), "PNG");
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), QSize(610, 326));
  // The PNG reader chooses the pixel format itself, and QImage treats images of different formats
  // as unequal, so the picture is converted before the comparison.
  picture = picture.convertToFormat(QImage::Format_RGB32);
  // These fixed points and boxes do not come from the painters, so they catch a mistake that the
  // written and the expected picture would share.
  EXPECT_EQ(PixelAt(picture, 20, 30), (Rgb{0, 0, 255}));
  EXPECT_EQ(PixelAt(picture, 19, 30), (Rgb{255, 255, 255}));
  EXPECT_EQ(ExtentOf(picture, Rgb{0, 255, 0}).Box, QRect(345, 40, 80, 200));
  EXPECT_EQ(ExtentOf(picture, Rgb{255, 0, 0}).Box, QRect(465, 237, 80, 3));
  EXPECT_EQ(picture, Painted("1", "2", "100000"));
}

TEST_F(PngOutput, ReplacesAnExistingFileWhole) {
  const std::string path = Path("case.png");
  // The file starts as 200000 bytes that are no PNG, so a picture that loads can only come from
  // this run.
  WriteBytes(path, std::string(200000, 'x'));
  // This test passes the file name in the joined --png= form, the one above as a separate
  // argument.
  ASSERT_EQ(Calc({"--png=" + path, "0", "3", "9999999"}).Status, 0);
  const QImage picture(U(path), "PNG");
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), Painted("0", "3", "9999999"));
}

// Several --png in one run all get the same picture, drawn once; "-" is
// standard output, which then carries the picture alone.
TEST_F(PngOutput, EveryTargetGetsThePicture) {
  const std::string first = Path("first.png"), second = Path("second.png");
  const ProgramResult run =
      Calc({"--png", first, "--png", "-", "--png=" + second, "1", "3", "9999999"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  // Only the first file is decoded: the second file and standard output must equal it byte for
  // byte. That also proves that no table text is mixed into standard output.
  const std::string bytes = ReadBytes(first);
  EXPECT_EQ(ReadBytes(second), bytes);
  EXPECT_EQ(run.Out, bytes);
  QImage picture;
  ASSERT_TRUE(picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                   static_cast<int>(bytes.size()), "PNG"));
  EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), Painted("1", "3", "9999999"));
}

// A file named "-" is written when named as a path.
TEST_F(PngOutput, AFileNamedDashIsWrittenAsDotSlashDash) {
  // After -c and its script, bash takes the next arguments as $0 and $1, here the program and the
  // folder. The cd makes ./- land in the test's folder, so the program's path must not depend on
  // the working directory. exec replaces the shell, so the status is the program's own.
  const ProgramResult run =
      RunProgram("/bin/bash", {"-c", "cd \"$1\" && exec \"$0\" --png ./- 1 2 100000",
                               KAVREL_CALC_PATH, dir_.Path().string()});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("1294"), std::string::npos);  // the table, on standard output
  const QImage picture(U(Path("-")), "PNG");
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), Painted("1", "2", "100000"));
}

// The second case is valid in itself, so its status 2 can only come from the file that cannot be
// written.
TEST_F(PngOutput, FailuresWriteNoFileAndEndWithStatusTwo) {
  // An invalid case: no picture.
  EXPECT_EQ(Calc({"--png", Path("invalid.png"), "2", "2", "100000"}).Status, 2);
  EXPECT_FALSE(std::filesystem::exists(Path("invalid.png")));
  // A folder that does not exist.
  EXPECT_EQ(Calc({"--png", Path("missing/x.png"), "1", "2", "100000"}).Status, 2);
  // No file name.
  EXPECT_EQ(Calc({"--png="}).Status, 2);
  // Here the option is the last argument, so no name follows it; above, the name is present but
  // empty.
  EXPECT_EQ(Calc({"1", "2", "100000", "--png"}).Status, 2);
}

}  // namespace
}  // namespace kavrel
