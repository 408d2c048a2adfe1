# Shared by the whole-process benchmarks of this folder: an Xvfb of their
# own and the statistics of their rounds (../stats.sh). Source it; it sets
# DISPLAY and XDG_RUNTIME_DIR and leaves a scratch folder in $work, removed
# at exit.
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb

work=$(mktemp -d)
exec 3>"$work/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 2>/dev/null &
xvfb=$!
exec 3>&-
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

source "$(dirname "${BASH_SOURCE[0]}")/../stats.sh"
