/*
 * Runs the poppler tools through RunProgram and compares a rendered page with a window picture. A
 * tool that exits with an error yields an empty string or a null image, but one that cannot be
 * started makes RunProgram throw.
 */
#include "tests/support/qt/PdfProbe.h"

#include <QString>

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace kavrel::test {
namespace {

std::string Run(const std::string& program, const std::vector<std::string>& arguments) {
  const ProgramResult result = RunProgram(program, arguments);
  return result.Status == 0 ? result.Out : std::string();
}

}  // namespace

std::string PdfText(const std::string& pdf_path) {
  return Run("/usr/bin/pdftotext", {"-enc", "UTF-8", pdf_path, "-"});
}

std::string PdfFonts(const std::string& pdf_path) { return Run("/usr/bin/pdffonts", {pdf_path}); }

std::string PdfInfo(const std::string& pdf_path) { return Run("/usr/bin/pdfinfo", {pdf_path}); }

QImage PdfPage(const std::string& pdf_path, int dpi) {
  const TempFolder folder;
  const std::string stem = folder.File("page");
  if (RunProgram("/usr/bin/pdftoppm", {"-r", std::to_string(dpi), "-aa", "no", "-aaVector", "no",
                                       "-singlefile", "-png", pdf_path, stem})
          .Status != 0)
    return QImage();
  // pdftoppm adds ".png" to the stem itself. The image is fully loaded before `folder` is
  // destroyed and its file with it.
  return QImage(QString::fromStdString(stem + ".png")).convertToFormat(QImage::Format_RGB32);
}

int PixelsNotInPlace(const QImage& window, const QImage& page, QPoint origin, int scale,
                     QRgb background) {
  const QImage picture = window.convertToFormat(QImage::Format_RGB32);
  const QImage paper = page.convertToFormat(QImage::Format_RGB32);
  // Gives the colour the paper should show for a window pixel, with alpha forced to opaque so that
  // only red, green and blue decide. Only the window side maps `background` to white; a page pixel
  // in the background colour does not match it.
  const auto colour = [&](int x, int y) {
    const QRgb c = picture.pixel(x, y) | 0xFF000000u;
    return c == (background | 0xFF000000u) ? 0xFFFFFFFFu : c;
  };
  int failures = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      bool in_place = true;
      for (int j = 0; j < scale && in_place; ++j) {
        for (int i = 0; i < scale && in_place; ++i) {
          // With origin (10, 10) and scale 4, window pixel (3, 2) covers page x 22 to 25 and y 18
          // to 21. A block reaching past the page's edge fails.
          const QPoint at = origin + QPoint(x * scale + i, y * scale + j);
          if (!paper.valid(at)) {
            in_place = false;
            break;
          }
          const QRgb shown = paper.pixel(at) | 0xFF000000u;
          bool found = false;
          // Neighbours outside the picture are skipped, so edge pixels have fewer colours to
          // match.
          for (int dy = -1; dy <= 1 && !found; ++dy)
            for (int dx = -1; dx <= 1 && !found; ++dx)
              found = picture.valid(x + dx, y + dy) && colour(x + dx, y + dy) == shown;
          in_place = found;
        }
      }
      // A window pixel counts once, however many of its page pixels are wrong.
      if (!in_place) ++failures;
    }
  }
  return failures;
}

}  // namespace kavrel::test
