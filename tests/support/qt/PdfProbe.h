// Reading a PDF back through poppler's command-line tools: its text, its
// fonts, its pages, and its page rendered without smoothing, so that a test
// can compare it with the drawing area pixel for pixel.
#pragma once

#include <string>

#include <QImage>
#include <QPoint>

namespace kavrel::test {

// The PDF's text (UTF-8) as pdftotext extracts it; empty when it cannot.
std::string PdfText(const std::string& pdf_path);
// pdffonts' table of the PDF's fonts.
std::string PdfFonts(const std::string& pdf_path);
// pdfinfo's description: "Pages:", "Page size:" and the rest.
std::string PdfInfo(const std::string& pdf_path);
// The first page rendered at `dpi` without antialiasing (RGB32); null when
// it cannot be rendered.
QImage PdfPage(const std::string& pdf_path, int dpi);

// The pixels of `window` (a picture of logical pixels) that `page` does not
// show in place within one window pixel: each window pixel covers a block of
// `scale` × `scale` page pixels from `origin` on, and every pixel of that
// block must have the colour of the window pixel or of one of its eight
// neighbours. `window`'s `background` colour stands for the paper's white.
// Returns how many window pixels fail.
int PixelsNotInPlace(const QImage& window, const QImage& page, QPoint origin, int scale,
                     QRgb background);

}  // namespace kavrel::test
