#!/usr/bin/env bash
# Takes the picture of the whole window for the READMEs: kavrel in an Xvfb
# of its own under openbox, the case 1 2 100000 entered, then the result and
# graph commands; the window with its frame, caption and menu bar is cut
# from the screen.
# Usage: scripts/window-picture.sh [BUILD] [OUT]
#   (defaults: build, docs/kavrel-window.png)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=$(realpath -m "${2:-$root/docs/kavrel-window.png}")
export PICTURE_OUT=$out
exec "$root/tests/support/run-hermetic" bash -c '
  source "$1/tests/e2e/lib.sh" "$2"
  start_x
  start_wm
  start_kavrel
  main=$(wait_window "相続税額: \[無題\]")
  enter_case "$main" 1 2 100000
  wait_case_drawn "$main" 1 2 100000
  # Let the title bar settle after the last dialog closed.
  sleep 1
  window_geometry "$main"
  extents=$(xprop -id "$main" _NET_FRAME_EXTENTS | sed -n "s/.* = //p" | tr -d " ")
  IFS=, read -r left right top bottom <<<"$extents"
  screenshot "$E2E_TMP/whole.png"
  convert "$E2E_TMP/whole.png" +repage \
    -crop "$((WIN_W + left + right))x$((WIN_H + top + bottom))+$((WIN_X - left))+$((WIN_Y - top))" \
    +repage -strip "$PICTURE_OUT"
  pass
' bash "$root" "$build/bin/kavrel"
