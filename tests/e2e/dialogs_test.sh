# Where every dialog and message box opens, on an X server without a window
# manager (or under the one KAVREL_WM names): the input dialog and the two
# file dialogs at their templates' places from the drawing area's corner
# (their frames, where a manager draws one), the About box and a message box
# over the main window. Each is a transient of the main window, asks for no
# minimize or maximize button, and has the keyboard focus.
source "$(dirname "$0")/lib.sh" "$1"

# The window that has the keyboard focus: the manager's active window, or
# without a manager the X server's focus.
focused_window() {
  if [ -n "${KAVREL_WM:-}" ]; then
    xdotool getactivewindow 2>/dev/null
  else
    xdotool getwindowfocus 2>/dev/null
  fi
}

has_focus() {
  [ "$(focused_window)" = "$1" ]
}

# The frame's top-left corner of WID (the window's own without a frame):
# DIALOG_X, DIALOG_Y; its size DIALOG_W, DIALOG_H.
dialog_frame() {
  window_geometry "$1"
  FRAME_LEFT=0 FRAME_TOP=0 FRAME_RIGHT=0 FRAME_BOTTOM=0
  [ -z "${KAVREL_WM:-}" ] || poll_until 20 1 frame_extents "$1" || fail "no frame around $1"
  window_geometry "$1"
  DIALOG_X=$((WIN_X - FRAME_LEFT)) DIALOG_Y=$((WIN_Y - FRAME_TOP))
  DIALOG_W=$((WIN_W + FRAME_LEFT + FRAME_RIGHT)) DIALOG_H=$((WIN_H + FRAME_TOP + FRAME_BOTTOM))
}

# What every dialog shares: transient for the main window, no minimize or
# maximize asked for (the Motif functions 8 and 16, decorations 32 and 64),
# the focus.
check_dialog() {
  local name=$1 wid=$2 transient hints
  transient=$(xprop -id "$wid" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
  check "$name: a transient of the main window ($transient)" "$((transient))" -eq "$main"
  hints=$(xprop -id "$wid" _MOTIF_WM_HINTS | sed -n 's/.* = //p' | tr -d ' ')
  IFS=, read -r _ functions decorations _ <<<"$hints"
  check "$name: Motif hints set" -n "$decorations"
  check "$name: asks for no minimize or maximize ($hints)" \
    $(((functions & 24) | (decorations & 96))) -eq 0
  poll_until 20 2 has_focus "$wid" || fail "$name: the focus is on $(focused_window), not $wid"
}

# A dialog at the drawing area's X,Y.
check_placed() {
  local name=$1 wid=$2
  dialog_frame "$wid"
  check "$name at $DIALOG_X,$DIALOG_Y, not $((AREA_X + $3)),$((AREA_Y + $4))" \
    "$DIALOG_X,$DIALOG_Y" = "$((AREA_X + $3)),$((AREA_Y + $4))"
}

# A box whose centre lies on the drawing area.
check_over_main() {
  local name=$1 wid=$2 x y
  dialog_frame "$wid"
  x=$((DIALOG_X + DIALOG_W / 2 - AREA_X)) y=$((DIALOG_Y + DIALOG_H / 2 - AREA_Y))
  check "$name: its centre $x,$y on the drawing area" \
    "$x" -ge 0 -a "$x" -lt 610 -a "$y" -ge 0 -a "$y" -lt 326
}

start_x
[ -z "${KAVREL_WM:-}" ] || start_wm
start_kavrel
main=$(wait_window "相続税額: \[無題\]")
# Under a manager, the place it gives the window first.
[ -z "${KAVREL_WM:-}" ] || wait_frame_at_corner "$main"
locate_area "$main"

# The template places: input 61,33 and the file dialogs 20,24, in the
# system font's units (8 x 16 pixels a character: x / 4 × 8, y / 8 × 16).
keys "$main" alt+i e
input=$(wait_window "前提条件入力")
check_dialog input "$input"
check_placed input "$input" 122 66
type_text "$input" 1
keys "$input" Tab
type_text "$input" 2
keys "$input" Tab
type_text "$input" 100000
keys "$input" Return
echo_box=$(wait_window "入力情報")
check_dialog "the echo box" "$echo_box"
check_over_main "the echo box" "$echo_box"
keys "$echo_box" Return
wait_closed "$echo_box"

for row in "alt+f o|ﾌｧｲﾙ:ｵｰﾌﾟﾝ" "alt+f a|ﾌｧｲﾙ:新規保管"; do
  IFS='|' read -r command caption <<<"$row"
  # shellcheck disable=SC2086  # the command's two keys
  keys "$main" $command
  dialog=$(wait_window "$caption")
  check_dialog "$caption" "$dialog"
  check_placed "$caption" "$dialog" 40 48
  keys "$dialog" Escape
  wait_closed "$dialog"
done

keys "$main" alt+h a
about=$(wait_window "Kavrelについて")
check_dialog About "$about"
check_over_main About "$about"
keys "$about" Return
wait_closed "$about"

exit_confirmed "$main"
pass
