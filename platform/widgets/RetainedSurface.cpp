/*
 * Keeps a widget's picture in an image that outlives paint events. Drawing changes the image and
 * schedules an update; the paint event copies the exposed part to the screen. A resize or a
 * reported expose emits a signal, and the owner redraws through Repaint.
 */
#include "platform/widgets/RetainedSurface.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include <cmath>

#include "platform/widgets/ExposeWatcher.h"

namespace kavrel {

RetainedSurface::RetainedSurface(int width, int height, QWidget* parent)
    : QWidget(parent), normal_size_(width, height) {
  setMinimumSize(normal_size_);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  resize(normal_size_);
  // Qt need not erase the background first, as the image covers the whole widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
  ClearImage();
  auto* watcher = new ExposeWatcher(this);
  connect(watcher, &ExposeWatcher::RepaintRequested, this, &RetainedSurface::RepaintRequested);
}

std::unique_ptr<DeviceContext> RetainedSurface::GetDC() {
  return std::make_unique<DeviceContext>(image_);
}

void RetainedSurface::ReleaseDC(std::unique_ptr<DeviceContext> dc) {
  dc.reset();
  update();
}

void RetainedSurface::Repaint(const std::function<void(DeviceContext&)>& painter) {
  ClearImage();
  if (painter) {
    DeviceContext dc(image_);
    painter(dc);
  }
  update();
}

QSize RetainedSurface::ImageSizeForWidget() const {
  const qreal ratio = devicePixelRatioF();
  // Rounding up leaves no uncovered edge: 101 logical pixels at ratio 1.5 need 152, not 151.
  return QSize(static_cast<int>(std::ceil(width() * ratio)),
               static_cast<int>(std::ceil(height() * ratio)));
}

bool RetainedSurface::ImageFitsWidget() const {
  // Size alone is not enough: 200 pixels are 200 logical ones at ratio 1 but 100 at ratio 2.
  return image_.size() == ImageSizeForWidget() && image_.devicePixelRatio() == devicePixelRatioF();
}

void RetainedSurface::ClearImage() {
  // The image is reallocated only on a mismatch, but the fill below runs each time.
  if (!ImageFitsWidget()) {
    image_ = QImage(ImageSizeForWidget(), QImage::Format_RGB32);
    image_.setDevicePixelRatio(devicePixelRatioF());
  }
  image_.fill(palette().color(QPalette::Base));
}

void RetainedSurface::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setClipRegion(event->region());
  painter.drawImage(QPoint(0, 0), image_);
}

void RetainedSurface::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The resize that the first show delivers, to the size the image has
  // already, keeps it: the show itself asks for the repaint.
  if (ImageFitsWidget()) return;
  // Cleared before the signal, so a slot that draws at once finds an image of the new size.
  ClearImage();
  update();
  emit RepaintRequested();
}

}  // namespace kavrel
