// kavrel-picture: the picture half of kavrel-calc --png, a program of its own
// so that the calculator loads the toolkit only when a picture is asked for.
// kavrel-calc runs it as
//   kavrel-picture SPOUSE CHILDREN PROPERTY
// with the case's texts (code page 932, already validated); it computes the
// case, draws the drawing area on Qt's offscreen platform and writes the
// PNG to standard output. For --pdf it runs
//   kavrel-picture --pdf SECONDS local|utc SPOUSE CHILDREN PROPERTY
// and writes the result's page (display/ResultPage.h) as a PDF instead,
// dated by the day of SECONDS (since the epoch) in the local time zone or
// in UTC; with utc the PDF's creation time is SECONDS too, so that the
// same case and time give the same bytes. Exit status 0, or 2 with a
// message on standard error.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>

#include "calc/picture/ResultPicture.h"
#include "display/ResultPage.h"
#include "platform/files/StandardDescriptors.h"
#include "tax/CaseComputation.h"

namespace {

int Fail(const char* message) {
  std::fprintf(stderr, "kavrel-picture: %s\n", message);
  return 2;
}

int Write(const QByteArray& bytes, const char* failure) {
  const auto size = static_cast<std::size_t>(bytes.size());
  if (std::fwrite(bytes.constData(), 1, size, stdout) != size || std::fflush(stdout) != 0)
    return Fail(failure);
  return 0;
}

// The page of the case of the texts at argv[3..5], made at argv[1] seconds
// in the zone argv[2].
int WritePage(char** argv) {
  char* end = nullptr;
  const long long seconds = std::strtoll(argv[1], &end, 10);
  const bool utc = std::strcmp(argv[2], "utc") == 0;
  if (*argv[1] == '\0' || *end != '\0' || (!utc && std::strcmp(argv[2], "local") != 0))
    return Fail("--pdf takes SECONDS local|utc before the texts");
  const auto time = static_cast<std::time_t>(seconds);
  kavrel::ResultPageContent content;
  content.Table = kavrel::ComputeResultSlots(argv[3], argv[4], argv[5]);
  content.Graph = content.Table;
  content.Spouse = argv[3];
  content.Children = argv[4];
  content.Property = argv[5];
  content.Date = kavrel::PageDate(time, utc);
  const QByteArray pdf =
      kavrel::ResultPagePdf(content, utc ? std::optional<std::time_t>(time) : std::nullopt);
  if (pdf.isEmpty()) return Fail("cannot make the PDF");
  return Write(pdf, "cannot write the PDF");
}

}  // namespace

int main(int argc, char** argv) {
  kavrel::OpenClosedStandardDescriptors();
  const bool page = argc == 7 && std::strcmp(argv[1], "--pdf") == 0;
  if (argc != 4 && !page)
    return Fail(
        "usage: kavrel-picture [--pdf SECONDS local|utc] SPOUSE CHILDREN PROPERTY (run by "
        "kavrel-calc)");
  // The offscreen platform, whatever the environment names.
  int qt_argc = 3;
  char program[] = "kavrel-picture";
  char platform_option[] = "-platform";
  char platform[] = "offscreen";
  char* qt_argv[] = {program, platform_option, platform, nullptr};
  const QGuiApplication application(qt_argc, qt_argv);
  if (page) return WritePage(argv + 1);

  const kavrel::ResultSlots results = kavrel::ComputeResultSlots(argv[1], argv[2], argv[3]);
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !kavrel::ResultPicture(results).save(&buffer, "PNG"))
    return Fail("cannot encode the picture");
  return Write(png, "cannot write the picture");
}
