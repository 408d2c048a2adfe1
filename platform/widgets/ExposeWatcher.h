// Reports the exposes of a widget's top-level window that ask for a repaint
// of the widget (see ExposeClassifier), read from the application's X
// events before Qt handles them. It only listens; Qt still handles every
// event. On other platforms (offscreen, Wayland) it reports nothing.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>

#include "platform/widgets/ExposeClassifier.h"

class QWidget;

namespace kavrel {

class ExposeWatcher : public QObject, public QAbstractNativeEventFilter {
  Q_OBJECT
 public:
  // Watches `area`, a widget inside its top-level window; becomes its child.
  explicit ExposeWatcher(QWidget* area);
  ~ExposeWatcher() override;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 signals:
  // The window system asks for a repaint of the area.
  void RepaintRequested();

 private:
  // The area's top-level X window and the area in its pixels; false while
  // the window does not exist.
  bool Locate(std::uint32_t& window, WindowArea& area) const;

  QPointer<QWidget> area_;
  ExposeClassifier classifier_;
};

// The fields of an xcb event (xcb_generic_event_t) that the classification
// reads. Map, Unmap and Destroy count only when reported to the window itself
// and not sent by another client; everything else is Kind::Other.
WindowEvent DecodeXcbEvent(const void* event);

}  // namespace kavrel
