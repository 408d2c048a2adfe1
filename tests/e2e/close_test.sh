# The close from the title bar, under a real window manager (openbox, or the
# one KAVREL_WM names), which asks the window to close as its close button
# does: with nothing entered the window closes at once; after input the
# close question, a transient of the main window, comes first; No keeps the
# window and its input, Yes ends the program with status 0.
source "$(dirname "$0")/lib.sh" "$1"

close_from_title_bar() {
  wmctrl -i -c "$1" || fail "the manager takes no close request"
}

start_x
start_wm
start_kavrel
main=$(wait_window "相続税額: \[無題\]")
close_from_title_bar "$main"
wait_exit
check "closed at once with status 0" "$KAVREL_STATUS" -eq 0

start_kavrel
main=$(wait_window "相続税額: \[無題\]")
enter_case "$main" 1 2 100000
close_from_title_bar "$main"
question=$(wait_window "前提条件が変更されています")
transient=$(xprop -id "$question" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
check "the question is a transient of the main window" "$((transient))" -eq "$main"
keys "$question" Escape
wait_closed "$question"
# One search of the tree can miss every window while the question's is
# destroyed: polled, as a window that is still there is found at once.
wait_window "相続税額: \[無題\]" >/dev/null
kavrel_running || fail "kavrel ended on No"

close_from_title_bar "$main"
question=$(wait_window "前提条件が変更されています")
keys "$question" Return
wait_exit
check "Yes ends with status 0" "$KAVREL_STATUS" -eq 0
pass
