# The window under a real window manager (openbox, or the one KAVREL_WM
# names) whose work area starts below a reserved strip at the top of the
# screen: the frame, title bar included, starts at the work area's corner and
# the caption shows there; dragging the frame's corner leaves the size.
source "$(dirname "$0")/lib.sh" "$1"

# The title bar's strip of the screen, between the frame's top and the window
# (without the buttons), once the window is active and the strip is drawn:
# the same in two screenshots in a row.
title_drawn() {
  local out=$1
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ] || return 1
  screenshot "$E2E_TMP/title-shot.png"
  [ -f "$out" ] && cp "$out" "$E2E_TMP/title-previous.png"
  convert "$E2E_TMP/title-shot.png" +repage \
    -crop "$((WIN_W - 120))x${FRAME_TOP}+$((WIN_X + 60))+$((WIN_Y - FRAME_TOP))" +repage "$out" ||
    return 1
  [ -f "$E2E_TMP/title-previous.png" ] &&
    [ "$(differing_pixels "$E2E_TMP/title-previous.png" "$out")" = 0 ]
}

title_strip() {
  rm -f "$1" "$E2E_TMP/title-previous.png"
  focus "$main"
  poll_until 10 1 title_drawn "$1" || fail "the title bar is not drawn"
}

resize_offered() {
  xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_RESIZE
}

start_x
start_wm
reserve_strip
printf '1\n2\n100000\n' >"$E2E_TMP/Case1.tax"
start_kavrel
main=$(wait_window "相続税額: \[無題\]")
wait_frame_at_corner "$main"
locate_area "$main"
check "the window at its normal size" "$WIN_W" -eq 610
check "a title bar above the window" "$FRAME_TOP" -gt 10

# The caption shows in the title bar: it changes with the file opened.
title_strip "$E2E_TMP/untitled-title.png"
keys "$main" alt+f o
open=$(wait_window "ﾌｧｲﾙ:ｵｰﾌﾟﾝ")
type_text "$open" "$E2E_TMP/Case1.tax"
keys "$open" Return
wait_window_gone "ﾌｧｲﾙ:ｵｰﾌﾟﾝ"
wait_window "相続税額: Case1.tax" >/dev/null
title_strip "$E2E_TMP/titled-title.png"
differing=$(differing_pixels "$E2E_TMP/untitled-title.png" "$E2E_TMP/titled-title.png")
check "the title bar shows the new caption ($differing pixels differ)" "$differing" -gt 50

# Where the manager offers resizing at all, the same drag resizes a plain
# window of another program (the manager takes it as a resize); Kavrel's
# window keeps its size throughout. Fluxbox's grips answer no drag of the
# test's pointer, not even a plain window's.
if resize_offered "$main" && [ "${KAVREL_WM:-openbox}" != fluxbox ]; then
  start_plain kavrel-plain -geometry 200x100+400+300
  plain=$PLAIN
  poll_until 20 5 frame_extents "$plain" || fail "the plain window has no frame"
  window_geometry "$plain"
  plain_size="$WIN_W x $WIN_H"
  resized() {
    window_geometry "$plain"
    [ "$WIN_W x $WIN_H" != "$plain_size" ]
  }
  drag_corner "$plain" resized
  check "a plain window is resized by the drag" "$DRAGGED_SIZE" != "$plain_size"
  kill "$PLAIN_PID"
  wait_closed "$plain"
fi
check_drag_refused "$main"

keys "$main" alt+f x
wait_exit
check "exit status 0" "$KAVREL_STATUS" -eq 0
pass
