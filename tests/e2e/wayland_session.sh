# Kavrel on Wayland: a compositor (KAVREL_COMPOSITOR: weston, kwin or
# mutter) nested in an Xvfb of the scenario's own and driven by XTest there;
# kavrel runs as the compositor's native client (no X display). The input
# dialog, the echo box, the result and the graph (pixel for pixel as
# kavrel-calc --png draws them), the file dialogs, the About box and the
# close question work from the keyboard, and every dialog and message box
# has the main window as its parent. Each key goes to the window that has
# the keyboard by then.
# Not part of the CTest suite (the compositors are not test dependencies):
# scripts/check-desktops.sh runs it.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/wayland_lib.sh"

start_x
start_compositor
start_wayland_kavrel
wait_titled "相続税額: \[無題\]" 1
grep -q 'xdg_wm_base' "$E2E_TMP/kavrel.err" || fail "kavrel is no Wayland client"
wait_keyboard "$MAIN_TITLE" 1
ready_for_keys

enter_case 1 2 100000
"$(dirname "$KAVREL")/kavrel-calc" --png "$E2E_TMP/expected.png" 1 2 100000 >/dev/null ||
  fail "kavrel-calc --png"
menu_command d w
wait_table
menu_command g t
poll_until 20 1 area_is "$E2E_TMP/expected.png" ||
  fail "the drawing area is not kavrel-calc's picture ($(differing_pixels "$E2E_TMP/area.png" \
    "$E2E_TMP/expected.png") pixels differ)"

# The file dialogs (Escape closes each).
for row in "o|ﾌｧｲﾙ:ｵｰﾌﾟﾝ" "a|ﾌｧｲﾙ:新規保管"; do
  menu_command f "${row%%|*}"
  wait_titled "${row#*|}" 1
  wait_keyboard "${row#*|}" 1
  keys_typed Escape
  wait_keyboard "$MAIN_TITLE" 1
done

menu_command h a
wait_titled "Kavrelについて" 1
wait_keyboard "Kavrelについて" 1
keys_typed Return
wait_keyboard "$MAIN_TITLE" 1

menu_command f x
wait_titled "前提条件が変更されています" 1
wait_keyboard "前提条件が変更されています" 1
keys_typed Escape
wait_keyboard "$MAIN_TITLE" 1
kavrel_running || fail "kavrel ended on No"
menu_command f x
wait_titled "前提条件が変更されています" 2
wait_keyboard "前提条件が変更されています" 2
keys_typed Return
wait_exit
check "exit status 0" "$KAVREL_STATUS" -eq 0
parents_checked

pass
