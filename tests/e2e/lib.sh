# Helpers for the end-to-end scenarios: the real kavrel in an X server of its
# own, driven from the keyboard like a person. Source it from a scenario that
# gets the path of kavrel as its first argument:
#
#   source "$(dirname "$0")/lib.sh" "$1"
#
# KAVREL is then kavrel's absolute path and E2E_DIR this folder's, so that a
# scenario may change its working folder.
#
# Functions (all fail the scenario with a message on a timeout):
#   start_x                   starts Xvfb (-noreset, a free display number
#                             chosen by the server itself) and exports DISPLAY;
#                             it is stopped by its pid when the scenario exits
#   start_wm                  starts a window manager on that server and
#                             waits until it manages windows: KAVREL_WM
#                             names it (openbox, the default; xfwm4, icewm,
#                             fluxbox, metacity, mutter, kwin), with its
#                             default theme and no compositing
#   start_kavrel [ARGS...]    starts kavrel in the background; KAVREL_PID
#   wait_window NAME [SECS]   waits for a visible window whose whole title is
#                             NAME (a regular expression) and prints its id
#   wait_window_gone NAME [SECS]  waits until no visible window has that title
#   start_plain NAME [OPTS...]  another program's plain window (xmessage)
#                             titled NAME; sets PLAIN, its id, and PLAIN_PID
#   wait_closed WID [SECS]    waits until the window WID is no longer shown
#                             (for two windows of the same title)
#   focus WID                 gives the keyboard focus to a window (without a
#                             window manager focus does not follow)
#   keys WID KEY...           focuses WID, then types the keys in order
#                             (xdotool names: alt+f, x, Return, Escape)
#   type_text WID TEXT        focuses WID, then types TEXT (UTF-8) as it stands
#   enter_case WID S C P [KEY...]  the input command in window WID by
#                             keyboard (or the command of KEYS, such as
#                             alt+f n for File New): the three texts typed
#                             into empty fields with Tab between them, Enter,
#                             and the echo box closed with Enter
#   wait_case_drawn WID S C P  the result and graph commands in window WID
#                             by keyboard, then waits until its drawing area
#                             is, pixel for pixel, the picture that
#                             kavrel-calc (beside kavrel) draws for the case
#   window_name WID           prints a window's title
#   window_geometry WID       sets WIN_X, WIN_Y, WIN_W, WIN_H: the window's
#                             place on the screen (inside any frame) and size
#   locate_area WID           sets AREA_X, AREA_Y, the screen position of the
#                             drawing area below the menu bar, and MENU_H;
#                             first call it while the window has its normal size
#   area_pixel FILE X Y       the colour at X,Y of the drawing area in FILE
#   wait_area_pixel FILE X Y RGB  wait_pixel at X,Y of the drawing area
#   count_colour FILE X Y W H COLOUR  the number of pixels of COLOUR
#                             ("#RRGGBB") in the W x H area at X,Y of the
#                             drawing area
#   red_bar_height FILE       the height of the graph's red bar in FILE
#   table_difference A B      the number of pixels in which the result tables
#                             of two screenshots differ
#   crop_area FILE OUT        the 610 x 326 drawing area of the screenshot
#                             FILE as the picture OUT
#   differing_pixels A B      the number of pixels in which the pictures A
#                             and B differ
#   BLUE WHITE YELLOW GREEN RED  the colours of table and graph ("R,G,B")
#   visible_windows           prints the number of kavrel's visible windows
#                             (a menu's popup counts as one)
#   wait_visible_windows N [SECS]  waits until that number is N
#   screenshot FILE           saves the whole screen as an image
#   pixel FILE X Y            prints the colour at X,Y as "R,G,B" (0-255)
#   wait_pixel FILE X Y RGB [SECS]  takes screenshots into FILE until the
#                             colour at X,Y of the screen is RGB ("R,G,B")
#   wait_exit [SECS]          waits for kavrel to end; sets KAVREL_STATUS
#   exit_confirmed WID        Exit from the menu, Yes to the question about
#                             unsaved preconditions; checks the status is 0
#   start_a11y                starts the accessibility bus on the scenario's
#                             session bus, so that kavrel (started after it)
#                             shows its windows to a screen reader
#   a11y_tree                 prints what a screen reader sees of kavrel, one
#                             object a line: role|name|description (line
#                             feeds as \n), indented by depth
#   wait_a11y PATTERN [SECS]  waits until a line of a11y_tree matches the
#                             extended regular expression PATTERN
#   reserve_strip             a strip of STRIP (30) pixels reserved at the
#                             top of the screen, as a panel would; waits until
#                             the manager's work area starts below it
#   frame_extents WID         sets FRAME_LEFT, FRAME_RIGHT, FRAME_TOP,
#                             FRAME_BOTTOM from the manager's frame extents
#   wait_frame_at_corner WID  waits until the frame, title bar included,
#                             starts at the work area's corner (below the
#                             strip, where one is reserved): the manager has
#                             placed the window
#   drag_corner WID [COND...] drags the frame's bottom-right corner by the
#                             pointer; DRAGGED_SIZE is the size while held,
#                             read once COND (a command) holds, if given
#   at_normal_size WID        whether kavrel's window has its normal size
#   check_drag_refused WID    drags its corner: the size stays throughout
#   check COND-MESSAGE...     `check "text" test-args...`: fails unless the
#                             test holds
#   fail MESSAGE              ends the scenario with a failure
#   pass                      ends the scenario with success
set -uo pipefail

KAVREL=${1:?"usage: $0 path/to/kavrel"}
# Both by absolute paths, so that a scenario may change its folder.
[[ "$KAVREL" = /* ]] || KAVREL=$PWD/$KAVREL
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Each scenario runs in an environment of its own: a private home, runtime
# folder and session bus (run-hermetic), however it was started.
if [ -z "${KAVREL_HERMETIC:-}" ]; then
  exec "$E2E_DIR/../support/run-hermetic" bash "$0" "$KAVREL"
fi
E2E_TMP=$(mktemp -d)
XVFB_PID=""
KAVREL_PID=""
KAVREL_STATUS=""
export QT_QPA_PLATFORM=xcb

# A failure inside $(...) runs in a subshell; it stops the scenario itself
# too, so that no step goes on with an empty window id.
fail() {
  echo "FAIL: $*" >&2
  if [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2>/dev/null; then
    import -window root "$E2E_TMP/failure.png" 2>/dev/null &&
      echo "screen at failure: $E2E_TMP/failure.png" >&2
  fi
  [ "$BASHPID" = "$$" ] || kill -TERM "$$"
  exit 1
}
trap 'exit 1' TERM

pass() {
  echo "PASS"
  exit 0
}

check() {
  local message=$1
  shift
  test "$@" || fail "$message (test $*)"
}

cleanup() {
  [ -n "$KAVREL_PID" ] && kill "$KAVREL_PID" 2>/dev/null
  [ -n "${A11Y_PID:-}" ] && kill "$A11Y_PID" 2>/dev/null
  [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  [ -f "$E2E_TMP/failure.png" ] || rm -rf "$E2E_TMP"
}
trap cleanup EXIT

start_x() {
  exec 3>"$E2E_TMP/display"
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 2>"$E2E_TMP/xvfb.log" &
  XVFB_PID=$!
  exec 3>&-
  for _ in $(seq 100); do
    [ -s "$E2E_TMP/display" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
    sleep 0.1
  done
  DISPLAY=":$(head -n1 "$E2E_TMP/display")"
  export DISPLAY
  [ "$DISPLAY" != ":" ] || fail "Xvfb reported no display"
  xdpyinfo >/dev/null 2>&1 || fail "no X server on $DISPLAY"
}

start_wm() {
  # Programs the bus starts on demand (KWin's helpers) find the X server.
  dbus-update-activation-environment DISPLAY 2>/dev/null
  case "${KAVREL_WM:-openbox}" in
    openbox) openbox --sm-disable ;;
    xfwm4) xfwm4 --compositor=off --sm-client-disable ;;
    icewm) icewm ;;
    # Its default style sets a wallpaper through fbsetbg, which lacks the
    # program it calls and says so in a window of its own: a silent one here.
    fluxbox)
      mkdir -p "$E2E_TMP/fluxbox-bin"
      printf '#!/bin/sh\n' >"$E2E_TMP/fluxbox-bin/fbsetbg"
      chmod +x "$E2E_TMP/fluxbox-bin/fbsetbg"
      PATH="$E2E_TMP/fluxbox-bin:$PATH" fluxbox
      ;;
    metacity) metacity --sm-disable --no-composite ;;
    mutter) mutter --x11 --sm-disable ;;
    kwin) KWIN_COMPOSE=N kwin_x11 ;;
    *) fail "no window manager named ${KAVREL_WM}" ;;
  esac >"$E2E_TMP/wm.log" 2>&1 &
  WM_PID=$!
  poll_until 20 1 wm_ready || fail "the window manager did not start: $(cat "$E2E_TMP/wm.log")"
  # A manager announces itself before it has finished starting (loading its
  # theme and fonts, slow on a loaded machine): ready once it shows a
  # window of another program, which it maps only as it manages it.
  PLAIN_SECS=60 start_plain kavrel-probe -geometry 40x20+980+740
  kill "$PLAIN_PID"
  wait_closed "$PLAIN"
}

wm_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

start_kavrel() {
  "$KAVREL" "$@" >"$E2E_TMP/kavrel.out" 2>"$E2E_TMP/kavrel.err" &
  KAVREL_PID=$!
}

# One search of the visible windows by whole title. A search can end early
# with an X error when a window (a closing popup) vanishes while the tree is
# walked; the callers below therefore poll, and count a window as gone only
# when two searches in a row agree.
find_window() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1
}

wait_window() {
  local name=$1 secs=${2:-20} wid
  for _ in $(seq $((secs * 10))); do
    wid=$(find_window "$name")
    [ -n "$wid" ] && { echo "$wid"; return 0; }
    sleep 0.1
  done
  fail "no window named '$name' within ${secs}s"
}

# Runs COMMAND every 0.1 s for up to SECS seconds until it succeeds TIMES
# times in a row; fails (status 1) when it never does.
poll_until() {
  local secs=$1 times=$2 agreeing=0
  shift 2
  for _ in $(seq $((secs * 10))); do
    if "$@"; then
      agreeing=$((agreeing + 1))
      [ "$agreeing" -ge "$times" ] && return 0
    else
      agreeing=0
    fi
    sleep 0.1
  done
  return 1
}

window_absent() {
  [ -z "$(find_window "$1")" ]
}

wait_window_gone() {
  local name=$1 secs=${2:-20}
  poll_until "$secs" 2 window_absent "$name" || fail "window '$name' still there after ${secs}s"
}

window_unmapped() {
  ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

wait_closed() {
  local wid=$1 secs=${2:-20}
  poll_until "$secs" 1 window_unmapped "$wid" || fail "window $wid still shown after ${secs}s"
}

# Under a window manager, typing waits until the manager too has the window
# as its active one (for up to 5 s): a loaded manager that is still busy
# activating another window would otherwise take the focus away again.
focus() {
  xdotool windowfocus --sync "$1" || fail "cannot focus window $1"
  [ -z "${WM_PID:-}" ] || poll_until 5 1 is_active_window "$1" || true
}

is_active_window() {
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}

keys() {
  local wid=$1
  shift
  focus "$wid"
  xdotool key --delay 50 "$@" || fail "cannot type $*"
}

type_text() {
  focus "$1"
  xdotool type --delay 30 -- "$2" || fail "cannot type $2"
}

enter_case() {
  local main=$1 input echo_box
  if [ $# -gt 4 ]; then
    keys "$main" "${@:5}"
  else
    keys "$main" alt+i e
  fi
  input=$(wait_window "前提条件入力")
  type_text "$input" "$2"
  keys "$input" Tab
  type_text "$input" "$3"
  keys "$input" Tab
  type_text "$input" "$4"
  keys "$input" Return
  echo_box=$(wait_window "入力情報")
  keys "$echo_box" Return
  wait_closed "$echo_box"
}

wait_case_drawn() {
  local wid=$1
  "$(dirname "$KAVREL")/kavrel-calc" --png "$E2E_TMP/expected.png" "$2" "$3" "$4" >/dev/null ||
    fail "kavrel-calc --png $2 $3 $4"
  locate_area "$wid"
  keys "$wid" alt+d w
  keys "$wid" alt+g t
  poll_until 10 1 area_is "$E2E_TMP/expected.png" ||
    fail "the drawing area is not the case $2 $3 $4 ($(differing_pixels "$E2E_TMP/area.png" \
      "$E2E_TMP/expected.png") pixels differ; $E2E_TMP/area.png)"
}

# Whether the drawing area on the screen is the picture FILE, pixel for pixel.
area_is() {
  screenshot "$E2E_TMP/screen.png"
  crop_area "$E2E_TMP/screen.png" "$E2E_TMP/area.png"
  [ "$(differing_pixels "$E2E_TMP/area.png" "$1")" = 0 ]
}

window_name() {
  xdotool getwindowname "$1"
}

# xwininfo, not xdotool, whose position is off inside a window manager's frame.
window_geometry() {
  local info
  info=$(xwininfo -id "$1") || fail "no window $1"
  WIN_X=$(awk '/Absolute upper-left X:/ { print $4 }' <<<"$info")
  WIN_Y=$(awk '/Absolute upper-left Y:/ { print $4 }' <<<"$info")
  # shellcheck disable=SC2034 # read by the scenarios that source this file
  WIN_W=$(awk '/^ *Width:/ { print $2 }' <<<"$info")
  WIN_H=$(awk '/^ *Height:/ { print $2 }' <<<"$info")
}

locate_area() {
  window_geometry "$1"
  [ -n "${MENU_H:-}" ] || MENU_H=$((WIN_H - 326))
  AREA_X=$WIN_X
  AREA_Y=$((WIN_Y + MENU_H))
}

# shellcheck disable=SC2034 # the colours, read by the scenarios
BLUE=0,0,255 WHITE=255,255,255 YELLOW=255,255,0 GREEN=0,255,0 RED=255,0,0

area_pixel() {
  pixel "$1" $((AREA_X + $2)) $((AREA_Y + $3))
}

wait_area_pixel() {
  wait_pixel "$1" $((AREA_X + $2)) $((AREA_Y + $3)) "$4"
}

count_colour() {
  local file=$1 x=$2 y=$3 w=$4 h=$5 colour=$6
  convert "$file" -crop "${w}x${h}+$((AREA_X + x))+$((AREA_Y + y))" +repage \
    -format %c histogram:info: |
    awk -v c="$colour" 'index($0, c) { n += $1 } END { print n + 0 }'
}

# The blue result panel, 20..291 × 30..285 in the drawing area, as a crop.
crop_table() {
  convert "$1" -crop "272x256+$((AREA_X + 20))+$((AREA_Y + 30))" +repage "$2" ||
    fail "cannot crop the table from $1"
}

table_difference() {
  crop_table "$1" "$1.table.png"
  crop_table "$2" "$2.table.png"
  differing_pixels "$1.table.png" "$2.table.png"
}

crop_area() {
  convert "$1" -crop "610x326+$AREA_X+$AREA_Y" +repage "$2" ||
    fail "cannot crop the drawing area from $1"
}

differing_pixels() {
  compare -metric AE "$1" "$2" null: 2>&1
}

# The red bar stands on the axis at y 240 within x 465 to 544.
red_bar_height() {
  count_colour "$1" 505 30 1 220 '#FF0000'
}

visible_windows() {
  xdotool search --onlyvisible --pid "$KAVREL_PID" 2>/dev/null | wc -l
}

shows_windows() {
  [ "$(visible_windows)" -eq "$1" ]
}

wait_visible_windows() {
  local want=$1 secs=${2:-10}
  poll_until "$secs" 2 shows_windows "$want" ||
    fail "kavrel shows $(visible_windows) windows, not $want, after ${secs}s"
}

screenshot() {
  import -window root "$1" || fail "cannot take a screenshot"
}

pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

wait_pixel() {
  local file=$1 x=$2 y=$3 want=$4 secs=${5:-10}
  for _ in $(seq $((secs * 5))); do
    screenshot "$file"
    [ "$(pixel "$file" "$x" "$y")" = "$want" ] && return 0
    sleep 0.2
  done
  fail "($x, $y) of the screen is $(pixel "$file" "$x" "$y"), not $want"
}

# Starts a plain window of another program (xmessage) titled NAME, with the
# further xmessage options given; sets PLAIN, its window, and PLAIN_PID.
# Fails with what xmessage said when it ends or shows no window in SECS
# (PLAIN_SECS, 20 by default).
start_plain() {
  local name=$1
  shift
  xmessage -name "$name" -title "$name" "$@" ' ' >"$E2E_TMP/$name.log" 2>&1 &
  PLAIN_PID=$!
  for _ in $(seq $((${PLAIN_SECS:-20} * 10))); do
    PLAIN=$(find_window "$name")
    [ -n "$PLAIN" ] && return 0
    kill -0 "$PLAIN_PID" 2>/dev/null || fail "xmessage $name ended: $(cat "$E2E_TMP/$name.log")"
    sleep 0.1
  done
  fail "no window named '$name' within ${PLAIN_SECS:-20}s; xmessage said: $(cat "$E2E_TMP/$name.log")"
}

# True while kavrel runs (an ended child stays a zombie until waited for).
kavrel_running() {
  local state
  state=$(ps -o stat= -p "$KAVREL_PID" 2>/dev/null) || return 1
  [ "${state:0:1}" != Z ]
}

# shellcheck disable=SC2120 # the scenarios may pass a time
wait_exit() {
  local secs=${1:-20}
  for _ in $(seq $((secs * 10))); do
    if ! kavrel_running; then
      wait "$KAVREL_PID"
      KAVREL_STATUS=$?
      KAVREL_PID=""
      return 0
    fi
    sleep 0.1
  done
  fail "kavrel still running after ${secs}s"
}

exit_confirmed() {
  local question
  keys "$1" alt+f x
  question=$(wait_window "前提条件が変更されています")
  keys "$question" Return
  wait_exit
  check "exit status 0" "$KAVREL_STATUS" -eq 0
}

# The accessibility bus: the AT-SPI bus launched at once on the scenario's
# private session bus, before kavrel starts (Qt registers with it at start-up).
start_a11y() {
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "no session bus"
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_TMP/a11y.log" 2>&1 &
  A11Y_PID=$!
  for _ in $(seq 50); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
      org.a11y.Bus.GetAddress >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "the accessibility bus did not start"
}

a11y_tree() {
  /usr/bin/python3 "$E2E_DIR/a11y_dump.py" "$(basename "$KAVREL")"
}

wait_a11y() {
  local pattern=$1 secs=${2:-10}
  for _ in $(seq $((secs * 5))); do
    a11y_tree >"$E2E_TMP/a11y.txt" 2>/dev/null
    grep -Eq -- "$pattern" "$E2E_TMP/a11y.txt" && return 0
    sleep 0.2
  done
  echo "--- what a screen reader saw:" >&2
  cat "$E2E_TMP/a11y.txt" >&2
  fail "nothing accessible matches '$pattern' within ${secs}s"
}

# --- The frame under a window manager -----------------------------------------
STRIP=30  # the height that reserve_strip reserves at the top of the screen

# The frame's extents around the window WID: FRAME_LEFT, FRAME_RIGHT,
# FRAME_TOP, FRAME_BOTTOM; fails while the manager has set none.
frame_extents() {
  local extents
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ' ')
  [ -n "$extents" ] || return 1
  IFS=, read -r FRAME_LEFT FRAME_RIGHT FRAME_TOP FRAME_BOTTOM <<<"$extents"
}

work_area_reserved() {
  xprop -root _NET_WORKAREA | grep -q "= 0, $STRIP, "
}

# A small window of another program reserves a strip of STRIP pixels at the
# top of the screen, as a panel would, in both forms (some managers read only
# the newer one); waits until the work area starts below it.
reserve_strip() {
  start_plain kavrel-strip -geometry 60x30+900+700
  local strip=$PLAIN
  { xprop -id "$strip" -f _NET_WM_STRUT 32c -set _NET_WM_STRUT "0,0,$STRIP,0" &&
    xprop -id "$strip" -f _NET_WM_STRUT_PARTIAL 32c \
      -set _NET_WM_STRUT_PARTIAL "0,0,$STRIP,0,0,0,0,0,0,1023,0,0"; } ||
    fail "cannot reserve the strip"
  poll_until 10 1 work_area_reserved || fail "the work area does not start at y $STRIP"
}

# The work area's top-left corner, "X,Y" (the screen's where the manager
# names no work area, as KWin while nothing reserves a strip).
work_area_corner() {
  local corner
  corner=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.* = \([0-9]*\), \([0-9]*\),.*/\1,\2/p')
  echo "${corner:-0,0}"
}

# Whether the frame of WID, title bar included, starts at the work area's
# corner (below the strip, where one is reserved). Every manager here draws
# a title bar; KWin first maps a window without one, at the corner itself.
frame_at_corner() {
  frame_extents "$1" && window_geometry "$1" && [ "$FRAME_TOP" -gt 0 ] &&
    [ "$((WIN_X - FRAME_LEFT)),$((WIN_Y - FRAME_TOP))" = "$(work_area_corner)" ]
}

wait_frame_at_corner() {
  poll_until 20 1 frame_at_corner "$1" ||
    fail "the frame is at ($((WIN_X - FRAME_LEFT)), $((WIN_Y - FRAME_TOP))), not ($(work_area_corner))"
}

# Drags the middle of the frame's bottom-right corner of the window WID (or,
# where the frame has no border, the point just outside the window's corner)
# by 90 x 72 pixels; DRAGGED_SIZE is the window's size ("W x H") while the
# button is still held: once COND holds (polled for up to 20 s, as a loaded
# manager may answer late), or else half a second after the last move.
drag_corner() {
  local wid=$1
  shift
  frame_extents "$wid" && window_geometry "$wid" || fail "no frame around $wid"
  local x=$((WIN_X + WIN_W + (FRAME_RIGHT > 0 ? FRAME_RIGHT / 2 : 2)))
  local y=$((WIN_Y + WIN_H + (FRAME_BOTTOM > 0 ? FRAME_BOTTOM / 2 : 2)))
  xdotool mousemove "$x" "$y" sleep 0.3 mousedown 1 sleep 0.3 || fail "cannot press at $x,$y"
  local step
  for step in 1 2 3 4 5 6; do
    xdotool mousemove $((x + 15 * step)) $((y + 12 * step)) sleep 0.1 || fail "cannot drag"
  done
  if [ $# -gt 0 ]; then
    poll_until 20 1 "$@"
  else
    sleep 0.5
  fi
  window_geometry "$wid"
  DRAGGED_SIZE="$WIN_W x $WIN_H"
  xdotool mouseup 1 sleep 0.3
}

# Whether kavrel's window WID has its normal size (MENU_H set by locate_area).
at_normal_size() {
  window_geometry "$1"
  [ "$WIN_W" -eq 610 ] && [ "$WIN_H" -eq $((MENU_H + 326)) ]
}

# Drags the corner of kavrel's window WID: the size stays throughout.
check_drag_refused() {
  focus "$1"
  drag_corner "$1"
  check "the size while its corner is dragged" "$DRAGGED_SIZE" = "610 x $((MENU_H + 326))"
  poll_until 20 2 at_normal_size "$1" || fail "the window is $WIN_W x $WIN_H after a drag of its corner"
}
