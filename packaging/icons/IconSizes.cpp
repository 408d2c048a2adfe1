// Makes the desktop icons at build time from the icons drawn for their size:
//   kavrel-icons OUTPUT_FOLDER SIZE=SOURCE...
// writes OUTPUT_FOLDER/SIZE/kavrel.png for each SIZE (1 to 1024) from the
// square picture SOURCE, whose width SIZE must be a whole multiple of: each
// source pixel becomes a square of SIZE / width pixels, so no stroke grows
// unevenly and no colour appears that the source lacks. Exits 1 with a
// message when a source cannot be read, a size is not a multiple of it, or
// an icon cannot be written.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <cstdio>

namespace {

int Fail(const QString& message) {
  std::fprintf(stderr, "kavrel-icons: %s\n", qPrintable(message));
  return 1;
}

QImage Enlarged(const QImage& source, int factor) {
  QImage result(source.width() * factor, source.height() * factor, QImage::Format_ARGB32);
  for (int y = 0; y < result.height(); ++y) {
    for (int x = 0; x < result.width(); ++x) {
      result.setPixel(x, y, source.pixel(x / factor, y / factor));
    }
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Fail(QStringLiteral("usage: kavrel-icons OUTPUT_FOLDER SIZE=SOURCE..."));
  const QDir output(QFile::decodeName(argv[1]));
  for (int arg = 2; arg < argc; ++arg) {
    const QString pair = QFile::decodeName(argv[arg]);
    const qsizetype equals = pair.indexOf(QLatin1Char('='));
    bool ok = false;
    const int size = equals > 0 ? pair.left(equals).toInt(&ok) : 0;
    if (!ok || size < 1 || size > 1024) return Fail(QStringLiteral("not SIZE=SOURCE: ") + pair);
    const QString source = pair.mid(equals + 1);
    const QImage icon = QImage(source).convertToFormat(QImage::Format_ARGB32);
    if (icon.isNull()) return Fail(QStringLiteral("cannot read ") + source);
    if (icon.width() != icon.height() || size % icon.width() != 0)
      return Fail(QString::number(size) + QStringLiteral(" is not a whole multiple of ") + source);
    const QString folder = QString::number(size);
    if (!output.mkpath(folder))
      return Fail(QStringLiteral("cannot make ") + output.filePath(folder));
    const QString path = output.filePath(folder + QStringLiteral("/kavrel.png"));
    if (!Enlarged(icon, size / icon.width()).save(path, "PNG"))
      return Fail(QStringLiteral("cannot write ") + path);
  }
  return 0;
}
