#include "calc/PngOutput.h"

#include <memory>

#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>

#include "calc/CalcOptions.h"
#include "display/DrawingArea.h"
#include "display/GraphPainter.h"
#include "display/ResultTablePainter.h"
#include "platform/paint/DeviceContext.h"

namespace kavrel {
namespace {

// A GUI application on the offscreen platform, whatever the environment
// names, for the length of one output.
std::unique_ptr<QGuiApplication> OffscreenApplication() {
  if (QCoreApplication::instance() != nullptr) return nullptr;
  static int argc = 3;
  static char program[] = "kavrel-calc";
  static char platform_option[] = "-platform";
  static char platform[] = "offscreen";
  static char* argv[] = {program, platform_option, platform, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

std::string ApplyPng(CalcRun& run, const char* argument) {
  const std::string path = argument;
  if (path.empty()) return "option --png needs a file name";
  run.CaseOutputs.push_back(
      [path](const TaxCase&, const ResultSlots& results) { return WriteResultPng(results, path); });
  return {};
}

const CalcOptionRegistration kPng{
    {"--png", "FILE", "also write the result table and the graph as a PNG picture", &ApplyPng}};

}  // namespace

QImage ResultPicture(const ResultSlots& results) {
  QImage image(kDrawingAreaWidth, kDrawingAreaHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    DeviceContext dc(image);
    PaintResultTable(dc, results);
    PaintGraph(dc, results);
  }
  return image;
}

std::string WriteResultPng(const ResultSlots& results, const std::string& path) {
  const std::unique_ptr<QGuiApplication> application = OffscreenApplication();
  const QImage picture = ResultPicture(results);
  QSaveFile file(QFile::decodeName(path.c_str()));
  if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit())
    return "cannot write " + path + ": " + file.errorString().toStdString();
  return {};
}

}  // namespace kavrel
