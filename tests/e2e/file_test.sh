# The case file from end to end: the typical case entered by keyboard, saved
# through the save dialog by typing a path (11 bytes on disk, the caption
# showing the name, Exit without a question), then opened in a new instance,
# where the result command paints the same table.
source "$(dirname "$0")/lib.sh" "$1"

case_file="$E2E_TMP/Case1.tax"

start_x
start_kavrel
main=$(wait_window "相続税額: \[無題\]")
locate_area "$main"

# Spouse 1, two children, property 100000; the echo box closes with Enter.
enter_case "$main" 1 2 100000

# The result, kept for the comparison with the reopened case.
keys "$main" alt+d w
wait_area_pixel "$E2E_TMP/entered.png" 25 35 "$BLUE"

# Save As: the dialog starts on the pattern; the typed path replaces it.
keys "$main" alt+f a
save=$(wait_window "ﾌｧｲﾙ:新規保管")
focus "$save"
xdotool type --delay 20 "$case_file" || fail "cannot type the path"
keys "$save" Return
wait_window_gone "ﾌｧｲﾙ:新規保管"
wait_window "相続税額: Case1.tax" >/dev/null

check "the case file exists" -f "$case_file"
check "the case file holds 11 bytes" "$(stat -c %s "$case_file")" -eq 11
check "the case file holds 31 0A 32 0A 31 30 30 30 30 30 0A" \
  "$(od -An -tx1 "$case_file" | tr -s ' \n' ' ')" = " 31 0a 32 0a 31 30 30 30 30 30 0a "

# Saved: Exit asks nothing.
keys "$main" alt+f x
wait_exit
check "exit status 0" "$KAVREL_STATUS" -eq 0

# A new instance opens the file by its typed path.
start_kavrel
main=$(wait_window "相続税額: \[無題\]")
keys "$main" alt+f o
open=$(wait_window "ﾌｧｲﾙ:ｵｰﾌﾟﾝ")
focus "$open"
xdotool type --delay 20 "$case_file" || fail "cannot type the path"
keys "$open" Return
wait_window_gone "ﾌｧｲﾙ:ｵｰﾌﾟﾝ"
wait_window "相続税額: Case1.tax" >/dev/null

keys "$main" alt+d w
wait_area_pixel "$E2E_TMP/opened.png" 25 35 "$BLUE"
differing=$(table_difference "$E2E_TMP/entered.png" "$E2E_TMP/opened.png")
check "the reopened case paints the same table ($differing pixels differ)" "$differing" = "0"

keys "$main" alt+f x
wait_exit
check "exit status 0 after an open" "$KAVREL_STATUS" -eq 0
pass
