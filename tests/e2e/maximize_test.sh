# Maximize and restore under a real window manager (openbox, or the one
# KAVREL_WM names): maximized, the drawing area fills the work area in the
# window colour, table and graph at their places, painted anew; restored, the
# normal size at the work area's corner, and dragging the frame's corner
# leaves the size again (also when restored as soon as a manager that keeps
# to the resize step has maximized it).
source "$(dirname "$0")/lib.sh" "$1"

maximized() {
  window_geometry "$main"
  [ "$WIN_W" -gt 610 ] && [ "$WIN_H" -gt $((MENU_H + 326)) ]
}

start_x
start_wm
reserve_strip
printf '1\n2\n100000\n' >"$E2E_TMP/Case1.tax"
start_kavrel "$E2E_TMP/Case1.tax"
main=$(wait_window "相続税額: Case1.tax")
wait_frame_at_corner "$main"
locate_area "$main"

# The result from the menu: the table alone, once the window is active.
is_active() {
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ]
}
focus "$main"
poll_until 20 2 is_active || fail "the window does not become active"
keys "$main" alt+d w
wait_area_pixel "$E2E_TMP/result.png" 20 30 "$BLUE"

# Maximized: a larger area in the window colour, table and graph in place.
wmctrl -i -r "$main" -b add,maximized_vert,maximized_horz || fail "cannot maximize"
poll_until 20 2 maximized || fail "the window stays $WIN_W x $WIN_H when maximized"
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
# The frame spans the work area below the strip (a manager may keep a
# maximized frame's borders off the screen).
frame_extents "$main"
check "the frame's left edge at the screen's" $((WIN_X - FRAME_LEFT)) -le 0
check "the frame's right edge at the screen's" $((WIN_X + WIN_W + FRAME_RIGHT)) -ge 1024
check "the window below the strip" "$WIN_Y" -ge "$STRIP"
check "the frame from the strip down" $((WIN_Y - FRAME_TOP)) -le "$STRIP"

# Restored: the normal size, the frame back at the work area's corner, and a
# drag of its corner refused again.
restore() {
  wmctrl -i -r "$main" -b remove,maximized_vert,maximized_horz || fail "cannot restore"
  poll_until 20 2 at_normal_size "$main" || fail "the window is $WIN_W x $WIN_H after restore"
  wait_frame_at_corner "$main"
  check_drag_refused "$main"
}
restore

# Where the manager keeps to the resize step, Kavrel asks for the maximize
# again: restored at once, while that one may still be settling, the same.
case "${KAVREL_WM:-openbox}" in
  kwin | icewm)
    wmctrl -i -r "$main" -b add,maximized_vert,maximized_horz || fail "cannot maximize"
    poll_until 20 1 maximized || fail "the window stays $WIN_W x $WIN_H when maximized again"
    restore
    ;;
esac

keys "$main" alt+f x
wait_exit
check "exit status 0" "$KAVREL_STATUS" -eq 0
pass
