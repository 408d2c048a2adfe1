# The input command by keyboard: Alt+I E opens the dialog on the spouse
# field, Tab moves between the fields, Enter presses OK and the echo box
# follows; the entered case is unsaved, so Exit asks, No keeps the window
# and Yes ends the program with status 0.
source "$(dirname "$0")/lib.sh" "$1"

close_question="前提条件が変更されています"

start_x
start_kavrel
main=$(wait_window "相続税額: \[無題\]")

keys "$main" alt+i e
input=$(wait_window "前提条件入力")
window_geometry "$input"
check "the dialog is 384 wide" "$WIN_W" -eq 384
check "the dialog is 194 high" "$WIN_H" -eq 194
keys "$input" 1 Tab 2 Tab 1 0 0 0 0 0 Return
wait_window_gone "前提条件入力"
echo_box=$(wait_window "入力情報")
keys "$echo_box" Return
wait_window_gone "入力情報"
check "caption unchanged" "$(window_name "$main")" = "相続税額: [無題]"

# Exit asks; No keeps the window.
keys "$main" alt+f x
question=$(wait_window "$close_question")
keys "$question" n
wait_window_gone "$close_question"
kavrel_running || fail "kavrel ended after No"
wait_visible_windows 1

# Exit again; Yes ends the program.
keys "$main" alt+f x
question=$(wait_window "$close_question")
keys "$question" y
wait_exit
check "exit status 0" "$KAVREL_STATUS" -eq 0
pass
