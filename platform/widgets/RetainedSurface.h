// The drawing area of a window: a fixed-size widget that keeps a retained
// image of what was painted into it. Painting outside the paint cycle goes
// into the image (GetDC), and ReleaseDC shows it; every paint event of the
// widget only copies the image to the screen.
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
  // A surface of `width` × `height` logical pixels, cleared to the window
  // colour (the palette's base colour, white by default).
  RetainedSurface(int width, int height, QWidget* parent = nullptr);

  // A device context on the retained image, valid until ReleaseDC.
  std::unique_ptr<DeviceContext> GetDC();
  // Ends painting with `dc` and schedules the image to be shown.
  void ReleaseDC(std::unique_ptr<DeviceContext> dc);

  // A repaint: the image is cleared to the window colour (at the current
  // device pixel ratio) and `painter` paints it anew; then it is shown.
  void Repaint(const std::function<void(DeviceContext&)>& painter);

  // The retained image (logical size width × height at the device ratio).
  const QImage& Image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Makes the image match the widget's size and device pixel ratio, and
  // clears it to the window colour.
  void ClearImage();

  QImage image_;
};

}  // namespace kavrel
