// TTaxWindow: the result leaves the window, as the table's text and HTML and
// as the drawing area's picture, on the clipboard or in a PNG file.
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRect>

#include "app/FileReport.h"
#include "app/TaxWindow.h"
#include "app/resources/Resources.h"
#include "display/DrawingArea.h"
#include "display/ResultTableText.h"
#include "platform/widgets/RetainedSurface.h"

namespace kavrel {

namespace {

constexpr const char* kPicturePattern = "*.png";

// The picture as the bytes of a PNG file; empty when it cannot be encoded.
QByteArray PngBytes(const QImage& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) return QByteArray();
  return bytes;
}

}  // namespace

QImage TTaxWindow::DrawingAreaPicture() const {
  return LogicalPicture(surface_->Image(), QRect(0, 0, kDrawingAreaWidth, kDrawingAreaHeight));
}

void TTaxWindow::CmCopyTable() {
  if (NoResult) return;
  auto* contents = new QMimeData;
  contents->setText(ResultTablePlainText(ResultSlots));
  contents->setHtml(ResultTableHtml(ResultSlots));
  contents->setImageData(DrawingAreaPicture());
  QGuiApplication::clipboard()->setMimeData(contents);
}

void TTaxWindow::CmSavePicture() {
  if (NoResult) return;
  // What is shown now: the dialog passing over the drawing area may repaint it.
  const QImage picture = DrawingAreaPicture();
  SaveOutput(this, PictureSaveTemplate(), kPicturePattern,
             [&picture] { return PngBytes(picture); });
}

}  // namespace kavrel
