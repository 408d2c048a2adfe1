// Which exposes of a top-level window ask for a repaint of its drawing area.
//
// On an X server without compositing, a window that is uncovered receives
// exposes for what became visible. Those that follow the closing of one of
// the program's own popups (menus, tooltips: its windows that bypass the
// window manager) are no repaint: the popup only hid what lies under it.
// Every other expose of the drawing area is one: another program's window,
// a dialog or a message box of our own uncovered it.
//
// The X server tags every event with the number of the last request of this
// client that it had processed. The exposes caused by a popup's unmapping
// are made while that unmap request runs, so they carry its number, as does
// the popup's own UnmapNotify, which comes first; later requests have higher
// numbers. No clock is involved.
//
// An expose of a region that is no rectangle (uncovered by a frame with
// rounded corners) comes as several rectangles. The toolkit takes those it
// has already received out of its queue when it handles the first, so only
// the first rectangle is sure to be seen here; the toolkit then reports one
// expose of the whole region, and that one is where the decision is made.
#pragma once

#include <cstdint>
#include <vector>

namespace kavrel {

// An X event reduced to what the classification reads.
struct WindowEvent {
  enum class Kind { Map, Unmap, Destroy, Expose, Other };
  Kind Type = Kind::Other;
  // The low 16 bits of the number of the last request processed; absent
  // for the one event that carries none (KeymapNotify).
  bool HasSequence = false;
  std::uint16_t Sequence = 0;
  std::uint32_t Window = 0;       // the window the event is about
  bool OverrideRedirect = false;  // Map: the window bypasses the window manager
  int Count = 0;                  // Expose: how many rectangles of it follow
};

class ExposeClassifier {
 public:
  // Takes the X events in the order the server sent them, each that the
  // toolkit passes on. Map, Unmap and Destroy are those of our own windows
  // (each reported to itself); Expose counts only for `watched`.
  void Feed(const WindowEvent& event, std::uint32_t watched);

  // The toolkit's expose of the watched window, which gathers the exposes
  // fed since the last one; `touches_area` whether its region touches the
  // drawing area. Returns true when it asks for a repaint.
  bool ToolkitExposed(bool touches_area);

 private:
  bool IsPopup(std::uint32_t window) const;
  void Forget(std::uint32_t window);

  std::vector<std::uint32_t> popups_;  // mapped windows of ours that bypass the manager
  bool after_popup_ = false;           // a popup was unmapped by request popup_request_
  std::uint16_t popup_request_ = 0;
  bool popup_exposed_ = false;    // a rectangle of that popup's expose was fed
  bool repaint_pending_ = false;  // an expose not made by a popup came since the toolkit's last
};

}  // namespace kavrel
