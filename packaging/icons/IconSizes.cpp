// Makes the desktop icons from the program's 32 x 32 icon, at build time:
//   kavrel-icons SOURCE.png OUTPUT_FOLDER SIZE...
// writes OUTPUT_FOLDER/SIZE/kavrel.png for each SIZE (1 to 1024), each
// drawn from the source's pixels by nearest neighbour (no blur, no colour
// that the source lacks; below 32 pixels some one-pixel lines drop out), and
// OUTPUT_FOLDER/kavrel.svg, the scalable icon: one rectangle for each run of opaque pixels of one
// colour in a row, drawn with crisp edges. Exits 1 with a message when the source cannot be read or
// an icon cannot be written.
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTextStream>

namespace {

int Fail(const QString& message) {
  std::fprintf(stderr, "kavrel-icons: %s\n", qPrintable(message));
  return 1;
}

// Each pixel of the result is the source pixel under its centre.
QImage NearestNeighbour(const QImage& source, int size) {
  QImage result(size, size, QImage::Format_ARGB32);
  for (int y = 0; y < size; ++y) {
    const int from_y = (2 * y + 1) * source.height() / (2 * size);
    for (int x = 0; x < size; ++x) {
      const int from_x = (2 * x + 1) * source.width() / (2 * size);
      result.setPixel(x, y, source.pixel(from_x, from_y));
    }
  }
  return result;
}

QString Hex(QRgb colour) {
  return QString::number(colour & 0xFFFFFFu, 16).rightJustified(6, QLatin1Char('0'));
}

// The SVG of the image: its pixels as unit squares of a viewBox of its size.
QString Svg(const QImage& image) {
  QString svg;
  QTextStream out(&svg);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << image.width() << "\" height=\""
      << image.height() << "\" viewBox=\"0 0 " << image.width() << ' ' << image.height()
      << "\" shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width();) {
      const QRgb colour = image.pixel(x, y);
      int end = x + 1;
      while (end < image.width() && image.pixel(end, y) == colour) ++end;
      if (qAlpha(colour) != 0) {
        out << "  <rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x
            << "\" height=\"1\" fill=\"#" << Hex(colour) << '"';
        if (qAlpha(colour) != 255) out << " fill-opacity=\"" << qAlpha(colour) / 255.0 << '"';
        out << "/>\n";
      }
      x = end;
    }
  }
  out << "</svg>\n";
  return svg;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Fail(QStringLiteral("usage: kavrel-icons SOURCE.png OUTPUT_FOLDER SIZE..."));
  const QString source = QFile::decodeName(argv[1]);
  const QDir output(QFile::decodeName(argv[2]));
  const QImage icon = QImage(source).convertToFormat(QImage::Format_ARGB32);
  if (icon.isNull()) return Fail(QStringLiteral("cannot read ") + source);

  for (int arg = 3; arg < argc; ++arg) {
    bool ok = false;
    const int size = QString::fromLatin1(argv[arg]).toInt(&ok);
    if (!ok || size < 1 || size > 1024) return Fail(QStringLiteral("not a size: ") + argv[arg]);
    const QString folder = QString::number(size);
    if (!output.mkpath(folder))
      return Fail(QStringLiteral("cannot make ") + output.filePath(folder));
    const QImage scaled = NearestNeighbour(icon, size);
    const QString path = output.filePath(folder + QStringLiteral("/kavrel.png"));
    if (!scaled.save(path, "PNG")) return Fail(QStringLiteral("cannot write ") + path);
  }
  QFile svg(output.filePath(QStringLiteral("kavrel.svg")));
  if (!svg.open(QIODevice::WriteOnly) || svg.write(Svg(icon).toUtf8()) < 0 || !svg.flush())
    return Fail(QStringLiteral("cannot write ") + svg.fileName());
  return 0;
}
