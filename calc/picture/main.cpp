// kavrel-picture: the picture half of kavrel-calc --png, a program of its own
// so that the calculator loads the toolkit only when a picture is asked for.
// kavrel-calc runs it as
//   kavrel-picture SPOUSE CHILDREN PROPERTY
// with the case's texts (code page 932, already validated); it computes the
// case, draws the drawing area on Qt's offscreen platform and writes the
// PNG to standard output. Exit status 0, or 2 with a message on standard
// error.
#include <cstdio>

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>

#include "calc/picture/ResultPicture.h"
#include "platform/files/StandardDescriptors.h"
#include "tax/CaseComputation.h"

namespace {

int Fail(const char* message) {
  std::fprintf(stderr, "kavrel-picture: %s\n", message);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  kavrel::OpenClosedStandardDescriptors();
  if (argc != 4) return Fail("usage: kavrel-picture SPOUSE CHILDREN PROPERTY (run by kavrel-calc)");
  // The offscreen platform, whatever the environment names.
  int qt_argc = 3;
  char program[] = "kavrel-picture";
  char platform_option[] = "-platform";
  char platform[] = "offscreen";
  char* qt_argv[] = {program, platform_option, platform, nullptr};
  const QGuiApplication application(qt_argc, qt_argv);

  const kavrel::ResultSlots results = kavrel::ComputeResultSlots(argv[1], argv[2], argv[3]);
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !kavrel::ResultPicture(results).save(&buffer, "PNG"))
    return Fail("cannot encode the picture");
  const auto size = static_cast<std::size_t>(png.size());
  if (std::fwrite(png.constData(), 1, size, stdout) != size || std::fflush(stdout) != 0)
    return Fail("cannot write the picture");
  return 0;
}
