/*
 * Fills a white image, then has the table and graph painters draw on it in turn.
 */
#include "calc/picture/ResultPicture.h"

#include "display/DrawingArea.h"
#include "display/GraphPainter.h"
#include "display/ResultTablePainter.h"
#include "platform/paint/DeviceContext.h"

namespace kavrel {

QImage ResultPicture(const ResultSlots& results) {
  QImage image(kDrawingAreaWidth, kDrawingAreaHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The inner scope destroys the DeviceContext before the image is returned.
    DeviceContext dc(image);
    PaintResultTable(dc, results);
    PaintGraph(dc, results);
  }
  return image;
}

}  // namespace kavrel
