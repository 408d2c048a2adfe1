// Starts a program under the X server of $DISPLAY and measures the time from
// its start to its first painted frame, and its peak resident memory.
//
// The first painted frame is the first damage (XDamage) reported on a mapped
// top-level window of the program: the moment its first picture reaches the
// window. After `settle` milliseconds more, the window is asked to close
// (WM_DELETE_WINDOW, as a window manager would) and the program's peak
// resident set size is read from its resource usage when it ends.
//
// Usage: kavrel-startup-probe SETTLE_MS PROGRAM [ARGS...]
// Prints: first_frame_ms=<ms> peak_rss_kb=<kB> status=<exit status>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Waits up to `ms` for an X event; false on a timeout.
bool NextEvent(Display* display, XEvent& event, double ms) {
  const double end = NowMs() + ms;
  while (XPending(display) == 0) {
    const double left = end - NowMs();
    if (left <= 0) return false;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left) + 1);
  }
  XNextEvent(display, &event);
  return true;
}

// Windows that vanish or take no damage (input-only ones) are not errors here.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SETTLE_MS PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const double settle_ms = std::atof(argv[1]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  int damage_event = 0, damage_error = 0;
  if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
    std::fprintf(stderr, "the X server has no DAMAGE extension\n");
    return 2;
  }
  XSetErrorHandler(IgnoreXError);
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const double start = NowMs();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }

  // Damage is watched from the creation of each top-level window, so that a
  // picture drawn right after the window is mapped is not missed.
  std::set<Window> mapped;
  Window painted = 0;
  double first_frame = -1;
  XEvent event;
  while (first_frame < 0 && NextEvent(display, event, 20000)) {
    if (event.type == CreateNotify && event.xcreatewindow.parent == root &&
        !event.xcreatewindow.override_redirect) {
      XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
    } else if (event.type == MapNotify && event.xmap.event == root) {
      mapped.insert(event.xmap.window);
    } else if (event.type == damage_event + XDamageNotify) {
      const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
      if (mapped.count(damage.drawable) != 0) {
        first_frame = NowMs() - start;
        painted = damage.drawable;
      }
    }
  }
  if (first_frame < 0) {
    std::fprintf(stderr, "no painted window within 20 s\n");
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return 1;
  }

  const double settle_end = NowMs() + settle_ms;
  while (NowMs() < settle_end) NextEvent(display, event, settle_end - NowMs());

  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = painted;
  close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, painted, False, NoEventMask, &close);
  XFlush(display);

  int status = 0;
  rusage usage{};
  const double deadline = NowMs() + 10000;
  while (wait4(child, &status, WNOHANG, &usage) == 0) {
    if (NowMs() > deadline) {
      kill(child, SIGKILL);
      wait4(child, &status, 0, &usage);
      break;
    }
    usleep(2000);
  }
  std::printf("first_frame_ms=%.1f peak_rss_kb=%ld status=%d\n", first_frame, usage.ru_maxrss,
              WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  XCloseDisplay(display);
  return 0;
}
