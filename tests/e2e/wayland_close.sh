# The close from the title bar on Wayland (KAVREL_COMPOSITOR: weston, kwin
# or mutter, nested as in wayland_session.sh): its close button asks the
# close question while preconditions are unsaved, No keeps the window; the
# compositor's own close (Alt+F4 under KWin and Mutter; Weston has none, so
# the button once more) asks again, and Yes ends kavrel with status 0. Run by
# scripts/check-desktops.sh.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/wayland_lib.sh"

start_x
start_compositor
start_wayland_kavrel
wait_keyboard "$MAIN_TITLE" 1
ready_for_keys
enter_case 1 2 100000
menu_command d w
wait_table
locate_window || fail "no drawing area"

question="前提条件が変更されています"
title_button close
wait_titled "$question" 1
wait_keyboard "$question" 1
keys_typed Escape
wait_keyboard "$MAIN_TITLE" 1
kavrel_running || fail "kavrel ended on No"

if [ "$KAVREL_COMPOSITOR" = weston ]; then
  title_button close
else
  keys_typed alt+F4
fi
wait_titled "$question" 2
wait_keyboard "$question" 2
keys_typed Return
wait_exit
check "exit status 0" "$KAVREL_STATUS" -eq 0
parents_checked
pass
