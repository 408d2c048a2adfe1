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
#include <cstdio>
#include <cstdlib>

#include "ProbeSession.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SETTLE_MS PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const double settle_ms = std::atof(argv[1]);
  probe::ProbeSession session;
  if (!session.Open()) return 2;
  session.Start(argv + 2);
  const double first_frame = session.WaitFirstFrame(20000);
  if (first_frame < 0) {
    std::fprintf(stderr, "no painted window within 20 s\n");
    return 1;
  }
  session.Idle(settle_ms);
  session.RequestClose();
  long peak_rss_kb = 0;
  const int status = session.WaitEnd(10000, peak_rss_kb);
  std::printf("first_frame_ms=%.1f peak_rss_kb=%ld status=%d\n", first_frame, peak_rss_kb, status);
  return 0;
}
