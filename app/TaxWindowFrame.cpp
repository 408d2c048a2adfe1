// TTaxWindow: the frame's place, maximize, and the size kept while the window
// is not maximized.
//
// Window managers offer maximize only to windows they may resize, so the
// window's size hints have no maximum; instead the resize step is larger than
// any screen, from the normal size as its base, so that dragging a border
// cannot change the size while maximize still fills the screen. The frame
// asks for no resize handles. Some managers keep to the step when they
// maximize too: the step is dropped while maximized, which some apply anew;
// where the size still stays once the manager has answered the maximize,
// the maximize is asked for again. The step comes back on restore.
// Where a window manager ignores the step, KeepNormalSize sets the size back.
// A Wayland compositor knows no step and resizes the window at every step
// of a drag, where a size set back shows only as flicker: the window takes
// the dragged size there, table and graph at their places.
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "app/TaxWindow.h"
#include "display/DrawingArea.h"
#include "platform/widgets/FrameHints.h"
#include "platform/widgets/RetainedSurface.h"
#include "platform/widgets/WindowSystem.h"

namespace kavrel {

namespace {

// The step of sizing by dragging: beyond any screen (the largest X coordinate).
constexpr int kNoDragStep = 32767;

// How long a maximize may take to arrive at its new size before it counts as
// kept to the resize step, once the manager has answered it by moving or
// sizing the window; while it has not, checked again, so many times.
constexpr int kMaximizeSettleMs = 400;
constexpr int kMaximizeSettleChecks = 10;

constexpr Qt::WindowStates kNotNormal =
    Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;

}  // namespace

QSize TTaxWindow::NormalSize() const {
  return size() - surface_->size() + QSize(kDrawingAreaWidth, kDrawingAreaHeight);
}

void TTaxWindow::PlaceFrame() {
  setBaseSize(NormalSize());
  setSizeIncrement(kNoDragStep, kNoDragStep);
  // The frame's position is given to the native window when it is about to
  // be mapped: the widget's own show sizes the native window afterwards,
  // which would make the position that of the drawing area again.
  if (QWindow* window = windowHandle()) window->installEventFilter(this);
}

bool TTaxWindow::eventFilter(QObject* watched, QEvent* event) {
  QWindow* window = windowHandle();
  if (watched == window && event->type() == QEvent::Show) {
    window->removeEventFilter(this);
    AskForFrameWithoutHandles(window);
    // The frame, title bar included, at the corner of the work area; without
    // a window manager there is no frame and the window itself starts there.
    // Where the window system places windows itself (Wayland) this is ignored.
    const QScreen* on = window->screen();
    window->setFramePosition(on != nullptr ? on->availableGeometry().topLeft() : QPoint(0, 0));
  }
  return QMainWindow::eventFilter(watched, event);
}

void TTaxWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  maximize_answered_ = true;
}

void TTaxWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  maximize_answered_ = true;
  if (size_check_queued_) return;
  // Checked once the events already delivered are handled: a window manager
  // may report the new size of a maximize before the new state.
  size_check_queued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        size_check_queued_ = false;
        KeepNormalSize();
      },
      Qt::QueuedConnection);
}

void TTaxWindow::FollowFrameState() {
  if ((windowState() & Qt::WindowMaximized) == 0) {
    // Not the restore half of a maximize asked for again.
    if (!redoing_maximize_ && (windowState() & kNotNormal) == 0)
      setSizeIncrement(kNoDragStep, kNoDragStep);
    return;
  }
  // No step while maximized: a manager that kept to it may apply the hints
  // anew (IceWM does). Checked once the manager had the time to give the new
  // size, which some send well after the new state.
  setSizeIncrement(0, 0);
  maximize_answered_ = false;
  QTimer::singleShot(kMaximizeSettleMs, this,
                     [this] { CheckMaximizeSettled(kMaximizeSettleChecks); });
}

void TTaxWindow::CheckMaximizeSettled(int checks_left) {
  if ((windowState() & Qt::WindowMaximized) == 0) {
    // Restored before the maximize settled, the one asked for again
    // included: that one is over, and the step comes back.
    redoing_maximize_ = false;
    if ((windowState() & kNotNormal) == 0) setSizeIncrement(kNoDragStep, kNoDragStep);
    return;
  }
  const bool kept_size = surface_->size() == QSize(kDrawingAreaWidth, kDrawingAreaHeight);
  // Asked for again once at most: a manager that still keeps the size is
  // left alone.
  if (!kept_size || redoing_maximize_) {
    redoing_maximize_ = false;
    return;
  }
  // A manager that has not answered yet is slow, and asking again would
  // only disturb the maximize it is still making.
  if (!maximize_answered_ && checks_left > 0) {
    QTimer::singleShot(kMaximizeSettleMs, this,
                       [this, checks_left] { CheckMaximizeSettled(checks_left - 1); });
    return;
  }
  redoing_maximize_ = true;
  setWindowState(windowState() & ~Qt::WindowMaximized);
  setWindowState(windowState() | Qt::WindowMaximized);
}

void TTaxWindow::KeepNormalSize() {
  if (!isVisible() || (windowState() & kNotNormal) != 0 || OnWayland()) return;
  const QSize now = size();
  if (surface_->size() == QSize(kDrawingAreaWidth, kDrawingAreaHeight) || now == set_back_from_)
    return;
  set_back_from_ = now;
  resize(NormalSize());
}

}  // namespace kavrel
