#include "platform/widgets/ExposeWatcher.h"

#include <algorithm>
#include <cstring>

#include <QCoreApplication>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <xcb/xproto.h>

namespace kavrel {
namespace {

constexpr std::uint8_t kSentByClient = 0x80;  // the flag of events sent with SendEvent

// An event is 32 bytes as the server sends it; xcb's generic layout has a
// field of its own behind them, which is not read here.
constexpr std::size_t kEventSize = 32;

// Copies the event's bytes into T (events arrive as bytes; no aliasing).
template <typename T>
T As(const void* event) {
  T fields{};
  std::memcpy(&fields, event, std::min(sizeof fields, kEventSize));
  return fields;
}

// A notify event of kind `kind` counts when the window reports to itself
// (structure, not its parent's substructure) and no client sent it.
template <typename T>
bool DecodeNotify(const void* event, bool sent, WindowEvent::Kind kind, WindowEvent& decoded) {
  const auto notify = As<T>(event);
  if (sent || notify.event != notify.window) return false;
  decoded.Type = kind;
  decoded.Window = notify.window;
  return true;
}

// The region of an expose event, in the window's logical pixels. Qt calls
// the accessor obsolete and hands the region to nothing else that a widget
// sees: the expose of a widget's window only shows its backing store.
QRegion ExposedRegion(const QExposeEvent& event) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  return event.region();
#pragma GCC diagnostic pop
}

}  // namespace

WindowEvent DecodeXcbEvent(const void* event) {
  const auto generic = As<xcb_generic_event_t>(event);
  WindowEvent decoded;
  const auto code = static_cast<std::uint8_t>(generic.response_type & ~kSentByClient);
  if (code == XCB_KEYMAP_NOTIFY) return decoded;
  decoded.HasSequence = true;
  decoded.Sequence = generic.sequence;
  const bool sent = (generic.response_type & kSentByClient) != 0;
  switch (code) {
    case XCB_EXPOSE: {
      const auto expose = As<xcb_expose_event_t>(event);
      decoded.Type = WindowEvent::Kind::Expose;
      decoded.Window = expose.window;
      decoded.Count = expose.count;
      break;
    }
    case XCB_MAP_NOTIFY:
      if (DecodeNotify<xcb_map_notify_event_t>(event, sent, WindowEvent::Kind::Map, decoded))
        decoded.OverrideRedirect = As<xcb_map_notify_event_t>(event).override_redirect != 0;
      break;
    case XCB_UNMAP_NOTIFY:
      DecodeNotify<xcb_unmap_notify_event_t>(event, sent, WindowEvent::Kind::Unmap, decoded);
      break;
    case XCB_DESTROY_NOTIFY:
      DecodeNotify<xcb_destroy_notify_event_t>(event, sent, WindowEvent::Kind::Destroy, decoded);
      break;
    default:
      break;
  }
  return decoded;
}

ExposeWatcher::ExposeWatcher(QWidget* area) : QObject(area), area_(area) {
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    QCoreApplication::instance()->installNativeEventFilter(this);
}

// The base's destructor takes the filter off the event dispatcher.
ExposeWatcher::~ExposeWatcher() = default;

bool ExposeWatcher::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != "xcb_generic_event_t" || message == nullptr) return false;
  const WindowEvent event = DecodeXcbEvent(message);
  std::uint32_t window = 0;
  if (event.Type == WindowEvent::Kind::Expose && !Locate(window)) return false;
  classifier_.Feed(event, window);
  return false;
}

bool ExposeWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Expose || watched != filtered_ || area_ == nullptr) return false;
  const QRect area(area_->mapTo(area_->window(), QPoint(0, 0)), area_->size());
  const bool touches = ExposedRegion(*static_cast<QExposeEvent*>(event)).intersects(area);
  if (classifier_.ToolkitExposed(touches)) emit RepaintRequested();
  return false;
}

bool ExposeWatcher::Locate(std::uint32_t& window) {
  if (area_ == nullptr) return false;
  QWindow* handle = area_->window()->windowHandle();
  if (handle == nullptr || handle->handle() == nullptr) return false;
  // Every expose of the window comes here before Qt reports it to the QWindow.
  if (handle != filtered_) {
    if (filtered_ != nullptr) filtered_->removeEventFilter(this);
    handle->installEventFilter(this);
    filtered_ = handle;
  }
  window = static_cast<std::uint32_t>(handle->winId());
  return true;
}

}  // namespace kavrel
