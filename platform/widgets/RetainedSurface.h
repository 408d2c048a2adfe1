// The drawing area of a window: a widget that keeps a retained image of what
// was painted into it. Painting outside the paint cycle goes into the image
// (GetDC), and ReleaseDC shows it; every paint event of the widget only
// copies the image to the screen. The window system's requests for a repaint
// (a resize, an uncovering expose) are reported by RepaintRequested; the
// owner answers them with Repaint.
#pragma once

#include <functional>
#include <memory>

#include <QImage>
#include <QWidget>

#include "platform/paint/DeviceContext.h"

namespace kavrel {

class RetainedSurface : public QWidget {
  Q_OBJECT
 public:
  // A surface of `width` × `height` logical pixels, its size hint and its
  // minimum; it grows with the window (a maximized one). Cleared to the
  // window colour (the palette's base colour, white by default).
  RetainedSurface(int width, int height, QWidget* parent = nullptr);

  // A device context on the retained image, valid until ReleaseDC.
  std::unique_ptr<DeviceContext> GetDC();
  // Ends painting with `dc` and schedules the image to be shown.
  void ReleaseDC(std::unique_ptr<DeviceContext> dc);

  // A repaint: the image is cleared to the window colour (at the current
  // size and device pixel ratio) and `painter` paints it anew; then it is
  // shown.
  void Repaint(const std::function<void(DeviceContext&)>& painter);

  // The retained image (logical size of the widget at the device ratio).
  const QImage& Image() const { return image_; }

  QSize sizeHint() const override { return normal_size_; }

 signals:
  // The window system asks for a repaint: the surface changed its size (the
  // image is already cleared to the new size), or an expose of the surface
  // that did not follow the closing of one of the program's own popups.
  void RepaintRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The image's size in pixels for the widget's size and device pixel ratio.
  QSize ImageSizeForWidget() const;
  // Whether the image has that size and ratio.
  bool ImageFitsWidget() const;
  // Makes the image match the widget's size and device pixel ratio, and
  // clears it to the window colour.
  void ClearImage();

  QSize normal_size_;
  QImage image_;
};

}  // namespace kavrel
