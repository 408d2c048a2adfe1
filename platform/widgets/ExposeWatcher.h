// Reports the exposes of a widget's top-level window that ask for a repaint
// of the widget (see ExposeClassifier): the application's X events, read
// before Qt handles them, say which exposes count, and the expose event of
// the window's QWindow, which gathers their rectangles, says where. It only
// listens; Qt still handles every event. On other platforms (offscreen,
// Wayland) it reports nothing.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>

#include "platform/widgets/ExposeClassifier.h"

class QWidget;
class QWindow;

namespace kavrel {

class ExposeWatcher : public QObject, public QAbstractNativeEventFilter {
  Q_OBJECT
 public:
  // Watches `area`, a widget inside its top-level window; becomes its child.
  explicit ExposeWatcher(QWidget* area);
  ~ExposeWatcher() override;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  // The window system asks for a repaint of the area.
  void RepaintRequested();

 private:
  // The area's top-level X window, its QWindow taking this filter; false
  // while the window does not exist.
  bool Locate(std::uint32_t& window);

  QPointer<QWidget> area_;
  QPointer<QWindow> filtered_;  // the top-level QWindow whose exposes are read
  ExposeClassifier classifier_;
};

// The fields of an xcb event (xcb_generic_event_t) that the classification
// reads. Map, Unmap and Destroy count only when reported to the window itself
// and not sent by another client; everything else is Kind::Other.
WindowEvent DecodeXcbEvent(const void* event);

}  // namespace kavrel
