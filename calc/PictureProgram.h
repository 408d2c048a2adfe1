// The picture program beside the calculator (calc/picture), run under
// watch: whatever it does, the calculator ends in bounded time, saves only
// an output that passed its check, and shows of the program's chatter only
// what explains a failure.
#pragma once

#include <string>
#include <vector>

#include "calc/OutputChecks.h"

namespace kavrel {

// The time the picture program has for its whole run, from its start to the
// end of its output (it takes well under a second).
constexpr int kPictureTimeLimitSeconds = 10;

// Runs the picture program with `arguments` (after its name) and puts what
// it wrote to standard output into `output`. The program:
// - is KAVREL_PICTURE_PROGRAM (the relative path from the programs' folder
//   to the package's private one) from the folder of the calculator's own
//   executable, as the kernel was given its path at the start with symbolic
//   links resolved; /proc is not needed (but for a calculator started from
//   a descriptor, by fexecve, whose path is then /dev/fd/N);
// - gets /dev/null as standard input, a pipe each as standard output and
//   error, and no other descriptor;
// - gets an environment of its own: QT_QPA_PLATFORM=offscreen,
//   LC_ALL=C.UTF-8, XDG_RUNTIME_DIR, a folder made for the run (mode 0700,
//   in TMPDIR or /tmp) and removed after it when the program left it empty
//   (ours writes nothing there), and the calculator's TZ when it is set;
//   nothing else is passed;
// - runs in a process group of its own, killed (SIGKILL) when the program
//   ends or the time limit passes, so that nothing it started outlives it
//   or keeps the calculator waiting on the pipe.
// The output counts only when the program exited with status 0 within the
// time limit, wrote at most 16 MiB and `check` passes it. Returns an empty
// string then, else the message why not: the program's path, the reason
// and, when there was one, the first line of what the program wrote on
// standard error (escaped). That is all the user sees of its standard error.
std::string RunPictureProgram(const std::vector<std::string>& arguments, OutputCheck check,
                              std::string& output);

}  // namespace kavrel
