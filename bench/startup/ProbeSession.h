// One program started under the X server of $DISPLAY and watched from
// outside: its top-level windows as they are created, mapped and unmapped,
// and the damage (XDamage) each of them takes, that is each picture of the
// program reaching the screen. The probes of start-up and of the first
// result share it.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <sys/types.h>

#include <functional>
#include <map>
#include <set>

namespace probe {

// Milliseconds of the monotonic clock.
double NowMs();

class ProbeSession {
 public:
  ProbeSession() = default;
  ~ProbeSession();
  ProbeSession(const ProbeSession&) = delete;
  ProbeSession& operator=(const ProbeSession&) = delete;

  // Connects to $DISPLAY; false, with a message on standard error, without a
  // display or without the DAMAGE extension.
  bool Open();
  Display* X() const { return display_; }

  // Starts `argv` (argv[0] the program, found on PATH); the clock of
  // FirstFrameMs starts at the fork.
  void Start(char** argv);

  // Waits for the first damage on a mapped top-level window of the program:
  // its first picture on screen. Returns the milliseconds since Start, or a
  // negative value when nothing was painted within `timeout_ms`. That window
  // becomes MainWindow().
  double WaitFirstFrame(double timeout_ms);
  Window MainWindow() const { return main_; }

  // The next event within `timeout_ms` (false on a timeout), after the
  // session has taken note of it: new top-level windows get a damage
  // watch, and the mapped ones are tracked.
  bool Next(XEvent& event, double timeout_ms);
  // Takes events (through Next) until `wanted` accepts one; false when none
  // did within `timeout_ms`. `wanted` is called once for each event, right
  // after Next returns it.
  bool WaitFor(double timeout_ms, const std::function<bool(const XEvent&)>& wanted);
  // Takes events for `ms` and drops them.
  void Idle(double ms);

  bool IsDamage(const XEvent& event) const { return event.type == damage_event_ + XDamageNotify; }
  // Forgets the damage of `window` so far: the next damage is reported anew.
  void ClearDamage(Window window);

  // Asks the main window to close as a window manager would
  // (WM_DELETE_WINDOW).
  void RequestClose();
  // Waits up to `timeout_ms` for the program to end (then kills it).
  // Returns its exit status (-1 when it did not exit normally) and sets its
  // peak resident set size in KiB.
  int WaitEnd(double timeout_ms, long& peak_rss_kb);
  // Ends the program at once (after a failure).
  void Kill();

 private:
  Display* display_ = nullptr;
  int damage_event_ = 0;
  pid_t child_ = -1;
  double start_ = 0;
  Window main_ = 0;
  std::map<Window, Damage> damage_;
  std::set<Window> mapped_;
};

}  // namespace probe
