/*
 * Runs one child process and follows its windows through the X event queue. Open comes first, so
 * that the root window is already watched when Start forks. Events pass through Next, which keeps
 * the damage and mapped tables up to date; WaitFor, Idle and WaitFirstFrame are built on it.
 * WaitFirstFrame sets the window that RequestClose addresses, and WaitEnd or Kill reaps the child.
 */
#include "ProbeSession.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace probe {
namespace {

// Windows that vanish or take no damage (input-only ones) are not errors here.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

ProbeSession::~ProbeSession() {
  // A child already reaped is -1 here, and kill with -1 would signal every process the user may
  // signal.
  if (child_ > 0) Kill();
  if (display_ != nullptr) XCloseDisplay(display_);
}

bool ProbeSession::Open() {
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) {
    std::fprintf(stderr, "no X display\n");
    return false;
  }
  int damage_error = 0;
  if (!XDamageQueryExtension(display_, &damage_event_, &damage_error)) {
    std::fprintf(stderr, "the X server has no DAMAGE extension\n");
    return false;
  }
  XSetErrorHandler(IgnoreXError);
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  // Waits until the server has handled the selection, so a window created right after Start is
  // reported.
  XSync(display_, False);
  return true;
}

void ProbeSession::Start(char** argv) {
  start_ = NowMs();
  child_ = fork();
  if (child_ == 0) {
    execvp(argv[0], argv);
    // Reached only when exec fails; _exit leaves the stdio buffers copied from the parent
    // unwritten.
    _exit(127);
  }
}

bool ProbeSession::Next(XEvent& event, double timeout_ms) {
  const double end = NowMs() + timeout_ms;
  while (XPending(display_) == 0) {
    const double left = end - NowMs();
    if (left <= 0) return false;
    pollfd fd{ConnectionNumber(display_), POLLIN, 0};
    // The cast drops the fraction, so 0.4 ms left polls for 1 ms instead of spinning at 0.
    poll(&fd, 1, static_cast<int>(left) + 1);
  }
  XNextEvent(display_, &event);
  const Window root = DefaultRootWindow(display_);
  // Damage is watched from the creation of each top-level window, so that a
  // picture drawn right after the window is mapped is not missed.
  if (event.type == CreateNotify && event.xcreatewindow.parent == root &&
      !event.xcreatewindow.override_redirect) {
    // Reports once when the damage becomes non-empty, then stays silent until ClearDamage empties
    // it.
    damage_[event.xcreatewindow.window] =
        XDamageCreate(display_, event.xcreatewindow.window, XDamageReportNonEmpty);
  } else if (event.type == MapNotify && event.xmap.event == root) {
    mapped_.insert(event.xmap.window);
  } else if (event.type == UnmapNotify && event.xunmap.event == root) {
    mapped_.erase(event.xunmap.window);
  }
  return true;
}

bool ProbeSession::WaitFor(double timeout_ms, const std::function<bool(const XEvent&)>& wanted) {
  XEvent event;
  const double end = NowMs() + timeout_ms;
  // Each wait gets what remains: with 100 ms allowed and an event after 30, the next waits at most
  // 70.
  for (double left = timeout_ms; left > 0 && Next(event, left); left = end - NowMs()) {
    if (wanted(event)) return true;
  }
  return false;
}

void ProbeSession::Idle(double ms) {
  WaitFor(ms, [](const XEvent&) { return false; });
}

double ProbeSession::WaitFirstFrame(double timeout_ms) {
  double frame = -1;
  WaitFor(timeout_ms, [&](const XEvent& event) {
    if (!IsDamage(event)) return false;
    const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
    // Popups enter mapped_ too, but have no damage watch, so none becomes the main window.
    if (mapped_.count(damage.drawable) == 0) return false;
    main_ = damage.drawable;
    frame = NowMs() - start_;
    return true;
  });
  return frame;
}

void ProbeSession::ClearDamage(Window window) {
  const auto it = damage_.find(window);
  if (it != damage_.end()) XDamageSubtract(display_, it->second, None, None);
}

void ProbeSession::RequestClose() {
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = main_;
  close.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, main_, False, NoEventMask, &close);
  // Needed because WaitEnd never touches the display, so the request could stay in the buffer.
  XFlush(display_);
}

int ProbeSession::WaitEnd(double timeout_ms, long& peak_rss_kb) {
  int status = 0;
  rusage usage{};
  const double deadline = NowMs() + timeout_ms;
  while (wait4(child_, &status, WNOHANG, &usage) == 0) {
    if (NowMs() > deadline) {
      kill(child_, SIGKILL);
      // A killed child did not exit normally, so the result is -1.
      wait4(child_, &status, 0, &usage);
      break;
    }
    usleep(2000);
  }
  child_ = -1;
  peak_rss_kb = usage.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ProbeSession::Kill() {
  kill(child_, SIGKILL);
  waitpid(child_, nullptr, 0);
  child_ = -1;
}

}  // namespace probe
