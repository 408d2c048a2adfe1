# Maximize and restore on Wayland (KAVREL_COMPOSITOR: weston, kwin or
# mutter, nested as in wayland_session.sh), by the title bar's button as a
# person clicks it: maximized, the window spans the output and its drawing
# area is table and graph at their places in the window colour; restored,
# the normal size and the picture again. Run by scripts/check-desktops.sh.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/wayland_lib.sh"

start_with_graph
normal=$(main_geometry)

larger() {
  [ "$(main_geometry)" != "$normal" ]
}
title_button maximize
poll_until 20 2 larger || fail "the window stays $normal when maximized"
wait_area_fills
size=$(main_geometry)
check "the maximized window as wide as the output" "${size% *}" -eq "$OUTPUT_W"
check "the maximized drawing area taller than the picture" "$AREA_H" -gt 326

title_button maximize
wait_main_geometry ${normal% *} ${normal#* }
wait_area_fills
check "the restored drawing area the picture's size" "$AREA_W x $AREA_H" = "610 x 326"

menu_command f x
wait_exit
check "exit status 0" "$KAVREL_STATUS" -eq 0
pass
