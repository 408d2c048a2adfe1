// kavrel-calc --png: the picture read back from the file it writes.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "display/GraphPainter.h"
#include "display/ResultTablePainter.h"
#include "platform/paint/DeviceContext.h"
#include "tax/CaseComputation.h"
#include "tests/display/PixelProbe.h"

namespace kavrel {
namespace {

using namespace probe;

struct CalcResult {
  int Status = -1;
  QByteArray Output;
};

CalcResult Calc(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral(KAVREL_CALC), arguments);
  CalcResult run;
  if (!process.waitForFinished(30000)) return run;
  run.Status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.Output = process.readAllStandardOutput();
  return run;
}

QImage Painted(const char* spouse, const char* children, const char* property) {
  QImage image = WhiteImage();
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
  QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  QTemporaryDir dir_;
};

TEST_F(PngOutput, PictureIsTheDrawingAreaAfterResultAndGraph) {
  const QString path = Path("typical.png");
  const CalcResult run = Calc({QStringLiteral("--png"), path, "1", "2", "100000"});
  ASSERT_EQ(run.Status, 0);
  EXPECT_TRUE(run.Output.contains("1294"));  // the table is printed as well
  QImage picture(path, "PNG");
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), QSize(610, 326));
  picture = picture.convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(PixelAt(picture, 20, 30), (Rgb{0, 0, 255}));
  EXPECT_EQ(PixelAt(picture, 19, 30), (Rgb{255, 255, 255}));
  EXPECT_TRUE(IsRect(ExtentOf(picture, Rgb{0, 255, 0}).Bounds, 345, 40, 425, 240));
  EXPECT_TRUE(IsRect(ExtentOf(picture, Rgb{255, 0, 0}).Bounds, 465, 237, 545, 240));
  EXPECT_EQ(picture, Painted("1", "2", "100000"));
}

TEST_F(PngOutput, ReplacesAnExistingFileWhole) {
  const QString path = Path("case.png");
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(200000, 'x'));
  }
  ASSERT_EQ(Calc({QStringLiteral("--png=") + path, "0", "3", "9999999"}).Status, 0);
  const QImage picture(path, "PNG");
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), Painted("0", "3", "9999999"));
}

TEST_F(PngOutput, FailuresWriteNoFileAndEndWithStatusTwo) {
  // An invalid case: no picture.
  EXPECT_EQ(Calc({QStringLiteral("--png"), Path("invalid.png"), "2", "2", "100000"}).Status, 2);
  EXPECT_FALSE(QFile::exists(Path("invalid.png")));
  // A folder that does not exist.
  EXPECT_EQ(Calc({QStringLiteral("--png"), Path("missing/x.png"), "1", "2", "100000"}).Status, 2);
  // No file name.
  EXPECT_EQ(Calc({QStringLiteral("--png=")}).Status, 2);
  EXPECT_EQ(Calc({"1", "2", "100000", QStringLiteral("--png")}).Status, 2);
}

}  // namespace
}  // namespace kavrel
