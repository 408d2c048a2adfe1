# The application shell: the window at the top-left with its caption and
# drawing area, the five popups of the menu, the About box by keyboard, and
# Exit ending the process with status 0.
source "$(dirname "$0")/lib.sh" "$1"

start_x
start_kavrel
main=$(wait_window "相続税額: \[無題\]")

locate_area "$main"
check "window at the top-left" "$WIN_X,$WIN_Y" = "0,0"
check "window 610 wide" "$WIN_W" -eq 610
check "a menu bar above the 326-pixel drawing area" "$MENU_H" -gt 10

# The first frame may still be on its way when the window is mapped.
wait_pixel "$E2E_TMP/start.png" 2 $((MENU_H + 2)) "255,255,255"
check "drawing area white at its bottom-right" "$(pixel "$E2E_TMP/start.png" 607 $((WIN_H - 3)))" = "255,255,255"

# Each popup opens with Alt and its mnemonic, and closes with Esc.
wait_visible_windows 1
for letter in f i d g h; do
  keys "$main" "alt+$letter"
  wait_visible_windows 2
  keys "$main" Escape
  # Esc closes the popup and leaves the menu bar highlighted; a second one leaves it.
  keys "$main" Escape
  wait_visible_windows 1
done

# The About box by keyboard; Enter closes it, the main window is unchanged.
keys "$main" alt+h a
about=$(wait_window "Kavrelについて")
keys "$about" Return
wait_window_gone "Kavrelについて"
check "caption unchanged" "$(window_name "$main")" = "相続税額: [無題]"

# Exit ends the program with status 0.
keys "$main" alt+f x
wait_exit
check "exit status 0" "$KAVREL_STATUS" -eq 0
pass
