// TTaxWindow: the repaint list and the drawing area's device context.
//
// A repaint (background cleared, then Paint) runs only on the events listed
// in the header; every other paint event of the drawing area copies its
// retained image, so that a menu closing over it never refreshes a graph
// that the commands left stale on purpose.
#include <QEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include "app/TaxWindow.h"
#include "platform/widgets/RetainedSurface.h"

namespace kavrel {

void TTaxWindow::RepaintClientArea() {
  surface_->Repaint([this](DeviceContext& dc) { Paint(dc); });
}

std::unique_ptr<DeviceContext> TTaxWindow::GetDC() { return surface_->GetDC(); }

void TTaxWindow::ReleaseDC(std::unique_ptr<DeviceContext> dc) {
  surface_->ReleaseDC(std::move(dc));
}

void TTaxWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_once_) return;
  shown_once_ = true;
  PlaceFrame();
  WatchScreen();
  RepaintClientArea();
}

void TTaxWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  switch (event->type()) {
    case QEvent::WindowStateChange:
      RepaintOnStateChange(static_cast<QWindowStateChangeEvent*>(event)->oldState());
      FollowFrameState();
      break;
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
      if (shown_once_) RepaintClientArea();
      break;
    default:
      break;
  }
}

bool TTaxWindow::event(QEvent* event) {
  const bool handled = QMainWindow::event(event);
  switch (event->type()) {
    case QEvent::ThemeChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#endif
      if (shown_once_) RepaintClientArea();
      break;
    default:
      break;
  }
  return handled;
}

// Restore from minimized, maximize and restore repaint; minimizing does not.
void TTaxWindow::RepaintOnStateChange(Qt::WindowStates old_state) {
  const Qt::WindowStates now = windowState();
  if (!shown_once_ || now.testFlag(Qt::WindowMinimized)) return;
  const Qt::WindowStates sizing = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
  if ((old_state & sizing) != (now & sizing)) RepaintClientArea();
}

// A change of the screen's scale factor on the same screen repaints too.
void TTaxWindow::WatchScreen() {
  QWindow* window = windowHandle();
  if (window == nullptr) return;
  auto watch = [this](QScreen* screen) {
    if (screen == nullptr) return;
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, &TTaxWindow::RepaintClientArea,
            Qt::UniqueConnection);
  };
  watch(window->screen());
  connect(window, &QWindow::screenChanged, this, watch);
}

}  // namespace kavrel
