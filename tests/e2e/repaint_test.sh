# Repaints the window system asks for, on an X server without a window
# manager or compositor (or under the one KAVREL_WM names): another program's window mapped over the drawing
# area and unmapped again repaints table and graph (nothing before the first
# result), and so does a message box of our own closing; the closing of the
# program's own menus does not, so a graph that the result command left stale
# stays stale until then. A size other than the normal one is set back.
source "$(dirname "$0")/lib.sh" "$1"

GREY=128,128,128

# The cover: another X client's grey window over the whole drawing area.
# Without a manager it lacks its bottom-right corner, so that what an
# uncovering exposes is no rectangle and comes as several.
start_cover() {
  start_plain kavrel-cover -bg '#808080' -geometry 700x420+0+0
  COVER=$PLAIN
  if [ -n "${KAVREL_WM:-}" ]; then
    xdotool windowmove --sync "$COVER" 0 0 windowraise "$COVER"
  else
    /usr/bin/python3 -c 'import sys
from Xlib import X, display
from Xlib.ext import shape
d = display.Display()
w = d.create_resource_object("window", int(sys.argv[1]))
w.shape_rectangles(shape.SO.Set, shape.SK.Bounding, X.Unsorted, 0, 0,
                   [(0, 0, 700, 300), (0, 300, 600, 120)])
d.sync()' "$COVER" || fail "cannot shape the cover"
  fi
  wait_area_pixel "$E2E_TMP/covered.png" 300 150 "$GREY"
}

# Unmaps the cover, which is on screen, and maps it again for the next time.
uncover() {
  xdotool windowunmap --sync "$COVER" || fail "cannot unmap the cover"
}

cover() {
  xdotool windowmap --sync "$COVER" || fail "cannot map the cover"
  # A manager places a window mapped anew by its own rule.
  [ -z "${KAVREL_WM:-}" ] || xdotool windowmove --sync "$COVER" 0 0 windowraise "$COVER"
  wait_area_pixel "$E2E_TMP/covered.png" 300 150 "$GREY"
}

# Opens a menu and closes it again: once it is gone, kavrel has handled all
# that the X server sent it before, the expose of an earlier menu included.
menu_round_trip() {
  keys "$main" alt+h
  wait_visible_windows 2
  keys "$main" Escape Escape
  wait_visible_windows 1
}

red_bar_is() {
  screenshot "$E2E_TMP/bar.png"
  [ "$(red_bar_height "$E2E_TMP/bar.png")" -eq "$1" ]
}

wait_red_bar() {
  poll_until 10 1 red_bar_is "$1" ||
    fail "the red bar is $(red_bar_height "$E2E_TMP/bar.png") high, not $1"
}

start_x
[ -z "${KAVREL_WM:-}" ] || start_wm
# A compositing manager keeps what a window showed: uncovering it is no
# expose, and nothing here applies (status 77: not run).
compositing=$(/usr/bin/python3 -c 'from Xlib import display
d = display.Display()
print(d.get_selection_owner(d.intern_atom("_NET_WM_CM_S0")))') || fail "cannot ask the X server"
if [ "$compositing" != 0 ]; then
  echo "SKIP: ${KAVREL_WM:-the server} composites"
  exit 77
fi
start_kavrel
main=$(wait_window "相続税額: \[無題\]")
# Under a manager, the place it gives the window first.
[ -z "${KAVREL_WM:-}" ] || wait_frame_at_corner "$main"
locate_area "$main"
wait_area_pixel "$E2E_TMP/start.png" 300 150 "$WHITE"

# Before any result an uncovering repaints nothing but the background.
start_cover
uncover
shot="$E2E_TMP/empty.png"
wait_area_pixel "$shot" 300 150 "$WHITE"
check "nothing painted before a result" "$(count_colour "$shot" 0 0 610 326 '#FFFFFF')" -eq $((610 * 326))

# A result chosen from the menu paints the table alone: the menu's closing
# over the drawing area is no repaint.
enter_case "$main" 1 3 9999999
keys "$main" alt+d w
menu_round_trip
shot="$E2E_TMP/first.png"
wait_area_pixel "$shot" 20 30 "$BLUE"
check "no graph after the result command" "$(count_colour "$shot" 300 30 292 256 '#FFFFFF')" -eq $((292 * 256))

# Covered and uncovered: table and graph, although the graph command never ran.
cover
uncover
wait_area_pixel "$shot" 385 100 "$GREEN"
check "the table after the uncovering" "$(area_pixel "$shot" 291 285)" = "$BLUE"
check "red bar of 1 3 9999999" "$(red_bar_height "$shot")" -eq 64

# A new result from the menu: the new table beside the old bars.
enter_case "$main" 0 1 9999999 alt+f n
keys "$main" alt+d w
menu_round_trip
screenshot "$E2E_TMP/second.png"
check "the table shows the new result" "$(table_difference "$shot" "$E2E_TMP/second.png")" -gt 0
check "the graph keeps its old bars" "$(red_bar_height "$E2E_TMP/second.png")" -eq 64

# An uncovering repaints the graph of the new result.
cover
uncover
wait_red_bar 137

# The graph left stale again, then a message box of our own closes over it.
enter_case "$main" 1 3 9999999 alt+f n
keys "$main" alt+d w
menu_round_trip
check "the graph stale again" "$(red_bar_is 137 && echo stale)" = stale
keys "$main" alt+h a
about=$(wait_window "Kavrelについて")
keys "$about" Return
wait_window_gone "Kavrelについて"
wait_red_bar 64

# Another client sizes the window: its normal size comes back.
normal="$WIN_W x $WIN_H"
xdotool windowsize "$main" 800 500 || fail "cannot size the window"
normal_size() {
  window_geometry "$main"
  [ "$WIN_W x $WIN_H" = "$normal" ]
}
poll_until 10 2 normal_size || fail "the window stays $WIN_W x $WIN_H, not $normal"

exit_confirmed "$main"
pass
