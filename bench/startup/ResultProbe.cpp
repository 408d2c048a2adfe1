// Starts a program under the X server of $DISPLAY, drives it from the
// keyboard like a person (XTest) and measures the time from the key press of
// the result command to the result table's pixels on screen.
//
// After the first painted frame and `SETTLE_MS` more (a person reaching for
// the keyboard), the case S C P is entered when --case is given: the input
// command (Alt+I, E), the three texts with Tab between them, Enter, and the
// echo box closed with Enter. Then the result command's popup is opened
// (Alt+D) and, once it is on screen, its item's key W is pressed. The time
// runs from that key press to the first damage of the main window after
// which the window shows the blue panel (a column through the panel is read
// back from the server). The window is then closed as a window manager
// would, and the question about the unsaved case answered Yes.
//
// Usage: kavrel-result-probe SETTLE_MS [--case S C P] PROGRAM [ARGS...]
// Prints: first_frame_ms=<ms> first_result_ms=<ms> status=<exit status>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "ProbeSession.h"

namespace {

using probe::NowMs;
using probe::ProbeSession;

constexpr double kTimeoutMs = 10000;
// A column of the window through the result panel (x 20 to 291 of the
// drawing area, left of every popup of the menu bar but the first) and the
// count of its pixels that are blue once the panel is shown (it is 256 high).
constexpr int kPanelColumn = 24;
constexpr int kPanelPixels = 200;

void Key(Display* display, KeySym key, bool press) {
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), press ? True : False, CurrentTime);
  XFlush(display);
}

// Presses and releases `key`, with Alt held when `alt`. The events that
// follow are left to the caller, who may be waiting for one of them.
void Tap(ProbeSession& session, KeySym key, bool alt = false) {
  Display* display = session.X();
  if (alt) Key(display, XK_Alt_L, true);
  Key(display, key, true);
  Key(display, key, false);
  if (alt) Key(display, XK_Alt_L, false);
}

void TypeDigits(ProbeSession& session, std::string_view digits) {
  for (const char digit : digits) Tap(session, XK_0 + static_cast<KeySym>(digit - '0'));
}

void Focus(ProbeSession& session, Window window) {
  XSetInputFocus(session.X(), window, RevertToParent, CurrentTime);
  XSync(session.X(), False);
}

// The next top-level window mapped, a popup (override-redirect) or not; 0
// on a timeout.
Window WaitMapped(ProbeSession& session, bool popup) {
  const Window root = DefaultRootWindow(session.X());
  Window mapped = 0;
  session.WaitFor(kTimeoutMs, [&](const XEvent& event) {
    if (event.type != MapNotify || event.xmap.event != root ||
        (event.xmap.override_redirect != 0) != popup)
      return false;
    mapped = event.xmap.window;
    return true;
  });
  return mapped;
}

bool WaitUnmapped(ProbeSession& session, Window window) {
  return session.WaitFor(kTimeoutMs, [&](const XEvent& event) {
    return event.type == UnmapNotify && event.xunmap.window == window;
  });
}

bool ShowsPanel(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
  XImage* column = XGetImage(display, window, kPanelColumn, 0, 1,
                             static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (column == nullptr) return false;
  int blue = 0;
  for (int y = 0; y < attributes.height; ++y)
    if (XGetPixel(column, 0, y) == attributes.visual->blue_mask) ++blue;
  XDestroyImage(column);
  return blue >= kPanelPixels;
}

// The input command by keyboard, as a person enters a case.
bool EnterCase(ProbeSession& session, char** texts) {
  Focus(session, session.MainWindow());
  Tap(session, XK_i, true);
  if (WaitMapped(session, true) == 0) return false;
  session.Idle(50);
  Tap(session, XK_e);
  const Window input = WaitMapped(session, false);
  if (input == 0) return false;
  session.Idle(50);
  Focus(session, input);
  for (int i = 0; i < 3; ++i) {
    if (i > 0) Tap(session, XK_Tab);
    TypeDigits(session, texts[i]);
  }
  Tap(session, XK_Return);
  const Window echo = WaitMapped(session, false);
  if (echo == 0) return false;
  session.Idle(50);
  Focus(session, echo);
  Tap(session, XK_Return);
  return WaitUnmapped(session, echo);
}

// Milliseconds from the key press of the result command to the panel on
// screen; negative on a timeout.
double TimeResult(ProbeSession& session) {
  const Window main = session.MainWindow();
  Focus(session, main);
  Tap(session, XK_d, true);
  if (WaitMapped(session, true) == 0) return -1;
  session.Idle(100);  // the popup painted and the program idle
  session.ClearDamage(main);
  const double start = NowMs();
  Key(session.X(), XK_w, true);
  double shown = -1;
  session.WaitFor(kTimeoutMs, [&](const XEvent& event) {
    if (!session.IsDamage(event) ||
        reinterpret_cast<const XDamageNotifyEvent&>(event).drawable != main)
      return false;
    const double at = NowMs();
    session.ClearDamage(main);
    if (!ShowsPanel(session.X(), main)) return false;
    shown = at - start;
    return true;
  });
  Key(session.X(), XK_w, false);
  return shown;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 2;
  char** texts = nullptr;
  if (argc > 2 && std::strcmp(argv[2], "--case") == 0) {
    texts = argv + 3;
    first = 6;
  }
  if (argc <= first) {
    std::fprintf(stderr, "usage: %s SETTLE_MS [--case S C P] PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const double settle_ms = std::atof(argv[1]);
  ProbeSession session;
  if (!session.Open()) return 2;
  int xtest_event = 0, xtest_error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(session.X(), &xtest_event, &xtest_error, &major, &minor)) {
    std::fprintf(stderr, "the X server has no XTEST extension\n");
    return 2;
  }
  session.Start(argv + first);
  const double first_frame = session.WaitFirstFrame(20000);
  if (first_frame < 0) {
    std::fprintf(stderr, "no painted window within 20 s\n");
    return 1;
  }
  session.Idle(settle_ms);
  if (texts != nullptr && !EnterCase(session, texts)) {
    std::fprintf(stderr, "the case could not be entered\n");
    return 1;
  }
  session.Idle(200);
  const double result = TimeResult(session);
  if (result < 0) {
    std::fprintf(stderr, "no result panel on screen within %.0f s\n", kTimeoutMs / 1000);
    return 1;
  }
  session.Idle(100);
  session.RequestClose();
  // The entered case is unsaved: the close question is answered Yes (its
  // default button).
  if (texts != nullptr) {
    const Window question = WaitMapped(session, false);
    if (question != 0) {
      session.Idle(50);
      Focus(session, question);
      Tap(session, XK_Return);
    }
  }
  long peak_rss_kb = 0;
  const int status = session.WaitEnd(kTimeoutMs, peak_rss_kb);
  std::printf("first_frame_ms=%.1f first_result_ms=%.2f status=%d\n", first_frame, result, status);
  return 0;
}
