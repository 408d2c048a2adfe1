# A case file dropped on the window, by the X drag-and-drop protocol as a
# file manager drops it (xdnd_drop.py): one file opens as Open opens it,
# replacing unsaved input without a question; a drop of two files and a
# drop while a dialog is open are refused and change nothing.
source "$(dirname "$0")/lib.sh" "$1"

# Drops the files on the middle of the drawing area of window WID; prints
# "accepted" or "refused".
drop() {
  local wid=$1
  shift
  window_geometry "$wid"
  /usr/bin/python3 "$E2E_DIR/xdnd_drop.py" "$wid" $((WIN_X + 300)) $((WIN_Y + WIN_H - 160)) "$@"
  [ $? -le 3 ] || fail "the drop did not finish"
}

dropped="$E2E_TMP/ケース 2.tax"
printf '0\n3\n5000\n' >"$dropped"
other="$E2E_TMP/other.tax"
printf '1\n0\n10\n' >"$other"

start_x
start_kavrel
main=$(wait_window "相続税額: \[無題\]")

# Two files at once: refused.
check "a drop of two files is refused" "$(drop "$main" "$dropped" "$other")" = refused
check "the caption after two files" "$(window_name "$main")" = "相続税額: [無題]"

# While the About box is open: refused.
keys "$main" alt+h a
about=$(wait_window "Kavrelについて")
check "a drop while a dialog is open is refused" "$(drop "$main" "$dropped")" = refused
keys "$about" Return
wait_window_gone "Kavrelについて"
check "the caption after the refused drop" "$(window_name "$main")" = "相続税額: [無題]"

# Unsaved input, then one file: opened without a question.
enter_case "$main" 1 2 100000
# The echo box's window goes a moment before its modal loop ends, and a drop
# in that moment is refused as one during a dialog: it is tried again.
taken() { [ "$(drop "$main" "$dropped")" = accepted ]; }
poll_until 10 1 taken || fail "one file is not taken: every drop for 10 s was refused"
wait_window "相続税額: ケース 2.tax" >/dev/null
wait_case_drawn "$main" 0 3 5000
# Opened, not changed: Exit asks nothing.
keys "$main" alt+f x
wait_exit
check "exit status 0 after the dropped case" "$KAVREL_STATUS" -eq 0
pass
