# The window under a real window manager (openbox) whose work area starts
# below a reserved strip at the top of the screen: the frame, title bar
# included, starts at the work area's corner and the caption shows there;
# maximize enlarges the drawing area with table and graph at their places,
# painted anew, and restore brings back the normal size at the same place.
source "$(dirname "$0")/lib.sh" "$1"

STRIP=30  # the height reserved at the top of the screen, as a panel would

# The frame's extents around the window: FRAME_LEFT, FRAME_TOP.
frame_extents() {
  local extents
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
  [ -n "$extents" ] || return 1
  IFS=, read -r FRAME_LEFT _ FRAME_TOP _ <<<"$extents"
}

work_area_reserved() {
  xprop -root _NET_WORKAREA | grep -q "= 0, $STRIP, "
}

frame_at_corner() {
  frame_extents "$main" && window_geometry "$main" &&
    [ "$((WIN_X - FRAME_LEFT)),$((WIN_Y - FRAME_TOP))" = "0,$STRIP" ]
}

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

maximized() {
  window_geometry "$main"
  [ "$WIN_W" -gt 610 ] && [ "$WIN_H" -gt $((MENU_H + 326)) ]
}

normal() {
  window_geometry "$main"
  [ "$WIN_W" -eq 610 ] && [ "$WIN_H" -eq $((MENU_H + 326)) ]
}

start_x
start_wm
# A small window of another program reserves the strip.
xmessage -name kavrel-strip -title kavrel-strip -geometry 60x30+900+700 ' ' >/dev/null 2>&1 &
strip=$(wait_window kavrel-strip)
xprop -id "$strip" -f _NET_WM_STRUT 32c -set _NET_WM_STRUT "0,0,$STRIP,0" ||
  fail "cannot reserve the strip"
poll_until 10 1 work_area_reserved || fail "the work area does not start at y $STRIP"

printf '1\n2\n100000\n' >"$E2E_TMP/Case1.tax"
start_kavrel
main=$(wait_window "相続税額: \[無題\]")
poll_until 10 1 frame_at_corner ||
  fail "the frame starts at ($((WIN_X - FRAME_LEFT)), $((WIN_Y - FRAME_TOP))), not (0, $STRIP)"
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

# The result from the menu: the table alone.
keys "$main" alt+d w
wait_area_pixel "$E2E_TMP/result.png" 20 30 "$BLUE"

# Maximized: a larger area in the window colour, table and graph in place.
wmctrl -i -r "$main" -b add,maximized_vert,maximized_horz || fail "cannot maximize"
poll_until 10 2 maximized || fail "the window stays $WIN_W x $WIN_H when maximized"
locate_area "$main"
shot="$E2E_TMP/maximized.png"
wait_area_pixel "$shot" 385 100 "$GREEN"
check "table's top-left" "$(area_pixel "$shot" 20 30)" = "$BLUE"
check "table's bottom-right" "$(area_pixel "$shot" 291 285),$(area_pixel "$shot" 292 286)" = \
  "$BLUE,$WHITE"
check "graph's frame" "$(area_pixel "$shot" 300 30),$(area_pixel "$shot" 591 285)" = \
  "$YELLOW,$YELLOW"
check "red bar 3 high" "$(red_bar_height "$shot")" -eq 3
check "the area beyond 610 pixels" "$(area_pixel "$shot" 700 100)" = "$WHITE"
check "the area beyond 326 pixels" "$(area_pixel "$shot" 300 500)" = "$WHITE"
check "the area's bottom-right corner" \
  "$(area_pixel "$shot" $((WIN_W - 1)) $((WIN_H - MENU_H - 1)))" = "$WHITE"

# Restored: the normal size, the frame back at the work area's corner.
wmctrl -i -r "$main" -b remove,maximized_vert,maximized_horz || fail "cannot restore"
poll_until 10 2 normal || fail "the window is $WIN_W x $WIN_H after restore"
poll_until 10 1 frame_at_corner || fail "the frame is not back at the work area's corner"

keys "$main" alt+f x
wait_exit
check "exit status 0" "$KAVREL_STATUS" -eq 0
pass
