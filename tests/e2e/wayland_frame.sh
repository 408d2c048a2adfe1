# A drag of the frame's corner on Wayland (KAVREL_COMPOSITOR: weston, kwin
# or mutter, nested as in wayland_session.sh): a compositor cannot be refused
# the drag while it may maximize the window, so the window takes the new
# size, and its drawing area shows table and graph at their places in the
# window colour, as maximized. Run by scripts/check-desktops.sh.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/wayland_lib.sh"

start_with_graph
normal=$(main_geometry)

# The bottom-right corner: within the border that Qt's decoration draws, or
# just outside the window where KWin draws the frame.
edge=1
[ "$KAVREL_COMPOSITOR" != kwin ] || edge=3
x=$((AREA_X + AREA_W + edge)) y=$((AREA_Y + AREA_H + edge))
pointer_to "$x" "$y"
from_line=$(wc -l <"$E2E_TMP/kavrel.err")
xdotool mousedown 1 sleep 0.3 || fail "cannot press at $x,$y"
for step in 1 2 3 4 5 6; do
  xdotool mousemove $((x + 15 * step)) $((y + 12 * step)) sleep 0.1 || fail "cannot drag"
done
sleep 0.3
xdotool mouseup 1 || fail "cannot let the button go"

larger() {
  local size
  size=$(main_geometry)
  [ "${size% *}" -gt "${normal% *}" ] && [ "${size#* }" -gt "${normal#* }" ]
}
poll_until 20 3 larger || fail "the window is $(main_geometry) after a drag from $normal"
wait_area_fills
check "the dragged drawing area wider than the picture" "$AREA_W" -gt 610
check "the dragged drawing area taller than the picture" "$AREA_H" -gt 326
# The size followed the drag throughout, never set back to the normal one.
set_back=$(tail -n +"$from_line" "$E2E_TMP/kavrel.err" |
  grep -o " -> xdg_surface@$(main_xdg_surface)\.set_window_geometry(.*" |
  sed 's/.*(//; s/)$//; s/,//g' | awk -v normal="$normal" '
    $3 " " $4 != normal { grown = 1 }
    grown && $3 " " $4 == normal { n++ }
    END { print n + 0 }')
check "sizes set back to $normal during the drag ($set_back)" "$set_back" -eq 0

menu_command f x
wait_exit
check "exit status 0" "$KAVREL_STATUS" -eq 0
pass
