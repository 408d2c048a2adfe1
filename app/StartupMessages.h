// Qt's messages while the application is being made. Without a display (no
// DISPLAY, a dead X server, a Wayland session without Qt's plugin) Qt ends
// the process with a fatal message of its platform plugin and an abort; here
// that becomes one line on stderr, what was tried and that a display is
// needed (and, when Qt has no Wayland platform plugin at all, that the
// package qt6-wayland is missing), and exit status 1: no abort, no core.
#pragma once

namespace kavrel {

// While it lives, Qt's messages are held back. The platform plugin's fatal
// message prints the one line and ends the process with _exit(1); any other
// fatal message goes on to the handler before, after what was held. When
// the guard ends (the application was made), what was held is passed on as
// it came.
class StartupMessageGuard {
 public:
  // `program`: argv[0], whose last part names the program in the line.
  explicit StartupMessageGuard(const char* program);
  ~StartupMessageGuard();
  StartupMessageGuard(const StartupMessageGuard&) = delete;
  StartupMessageGuard& operator=(const StartupMessageGuard&) = delete;
};

}  // namespace kavrel
