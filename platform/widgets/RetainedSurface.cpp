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

void RetainedSurface::ClearImage() {
  const qreal ratio = devicePixelRatioF();
  const QSize size(static_cast<int>(std::ceil(width() * ratio)),
                   static_cast<int>(std::ceil(height() * ratio)));
  if (image_.size() != size || image_.devicePixelRatio() != ratio) {
    image_ = QImage(size, QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio);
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
  ClearImage();
  update();
  emit RepaintRequested();
}

}  // namespace kavrel
