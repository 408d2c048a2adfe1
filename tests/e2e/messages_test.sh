# Every message box and dialog of the program, shown once by keyboard and
# read back as a screen reader reads it: the caption, the text and the
# buttons, so that a changed byte in a Japanese text fails. Also the result
# table, which a screen reader reads from the drawing area's description.
source "$(dirname "$0")/lib.sh" "$1"

folder="$E2E_TMP/cases"
mkdir -p "$folder"
printf '1\n22222\n5\n' >"$folder/long.tax"   # a token longer than its field
mkfifo "$folder/pipe.tax"                     # not a file: cannot be created

# An alert (message box) with its caption and text; its buttons follow.
expect_box() {
  local caption=$1 text=$2
  wait_a11y "^  alert\|${caption}\|$"
  grep -A3 -E "^  alert\|${caption}\|" "$E2E_TMP/a11y.txt" | grep -qF -- "label|${text}|" ||
    { cat "$E2E_TMP/a11y.txt" >&2; fail "the box '${caption}' does not read '${text}'"; }
}
# Its role reads "push button" (Debian 12) or "button" (Debian 13).
expect_button() {
  grep -qE -- "(push )?button\|$1\|" "$E2E_TMP/a11y.txt" || fail "no button '$1'"
}
# Answers the box that has the caption with keys.
answer_box() {
  local caption=$1 box
  shift
  box=$(wait_window "$caption")
  keys "$box" "$@"
  wait_closed "$box"
}
# A file dialog: types a path into its name field and confirms it.
choose_file() {
  local title=$1 path=$2 dialog
  dialog=$(wait_window "$title")
  type_text "$dialog" "$path"
  keys "$dialog" Return
  wait_closed "$dialog"
}

start_x
start_a11y
start_kavrel
main=$(wait_window "相続税額: \[無題\]")
wait_a11y "^  frame\|相続税額: \[無題\]\|"

# The About box.
keys "$main" alt+h a
about=$(wait_window "Kavrelについて")
wait_a11y "^  dialog\|Kavrelについて\|"
for text in "Kavrel" "Kavrel ver 0.2"; do
  grep -qE "^    label\|${text}\|" "$E2E_TMP/a11y.txt" || fail "About box lacks '${text}'"
done
expect_button "OK"
keys "$about" Return
wait_window_gone "Kavrelについて"

# The input dialog, and its four messages in their order.
keys "$main" alt+i e
input=$(wait_window "前提条件入力")
wait_a11y "^  dialog\|前提条件入力\|"
for text in "H 配偶者　有り=1, 無し=0" "K 子供の人数" "S 取得財産の価額    \(千円\)"; do
  grep -qE "^    label\|${text}\|" "$E2E_TMP/a11y.txt" || fail "input dialog lacks '${text}'"
done
expect_button "OK"
expect_button "Cancel"
keys "$input" Return
expect_box "入力エラー" "全ての項目を入力してください"
expect_button "OK"
answer_box "入力エラー" Return
keys "$input" alt+h 2 Tab 1 1 Tab 0 Return
expect_box "入力エラー" "配偶者の有無"
answer_box "入力エラー" Return
keys "$input" alt+h ctrl+a 1 Return
expect_box "入力エラー" "子供の人数"
answer_box "入力エラー" Return
keys "$input" alt+k ctrl+a 2 Return
expect_box "入力エラー" "取得財産の価額"
answer_box "入力エラー" Return
keys "$input" alt+s ctrl+a 1 0 0 0 0 0 Return
wait_window_gone "前提条件入力"

# The echo of the entered case.
expect_box "入力情報" '配偶者 = 1\n子　供 = 2\n財産額 = 100000'
answer_box "入力情報" Return

# The result table as a screen reader reads it.
keys "$main" alt+d w
wait_a11y "\|課税価格 100000 千円\\\\n基礎控除 76500 千円\\\\n.*\\\\n差し引き納税額 1294 千円$"

# Save As onto something that is not a file; then Save through the dialog.
keys "$main" alt+f a
wait_a11y "^  dialog\|ﾌｧｲﾙ:新規保管\|"
grep -qE "label\|ﾌｧｲﾙ名\(N\):\|" "$E2E_TMP/a11y.txt" || fail "save dialog lacks its name label"
choose_file "ﾌｧｲﾙ:新規保管" "$folder/pipe.tax"
expect_box "ﾌｧｲﾙ:新規保存" "$folder/pipe.tax を\\n作成できません."
answer_box "ﾌｧｲﾙ:新規保存" Return
keys "$main" alt+f s
choose_file "ﾌｧｲﾙ:新規保管" "$folder/pipe.tax"
expect_box "ファイル：新規保存" "$folder/pipe.tax を\\n作成できません."
answer_box "ファイル：新規保存" Return

# A save that works, then Save without a dialog onto a file that has become
# something else meanwhile.
keys "$main" alt+f a
choose_file "ﾌｧｲﾙ:新規保管" "$folder/case.tax"
wait_window "相続税額: case.tax" >/dev/null
rm "$folder/case.tax" && mkfifo "$folder/case.tax"
keys "$main" alt+f s
expect_box "ファイル：新規保存" "$folder/case.tax を\\n作成できません."
answer_box "ファイル：新規保存" Return

# Open: a missing file, then a file that cannot be read as a case.
keys "$main" alt+f o
wait_a11y "^  dialog\|ﾌｧｲﾙ:ｵｰﾌﾟﾝ\|"
choose_file "ﾌｧｲﾙ:ｵｰﾌﾟﾝ" "$folder/missing.tax"
expect_box "ﾌｧｲﾙ:ｵｰﾌﾟﾝ" "$folder/missing.tax が\\n見つかりません."
answer_box "ﾌｧｲﾙ:ｵｰﾌﾟﾝ" Return
keys "$main" alt+f o
choose_file "ﾌｧｲﾙ:ｵｰﾌﾟﾝ" "$folder/long.tax"
expect_box "ﾌｧｲﾙ:ｵｰﾌﾟﾝ" "$folder/long.tax を\\n読み込めません."
answer_box "ﾌｧｲﾙ:ｵｰﾌﾟﾝ" Return

# The close question, with its buttons; Yes ends the program.
keys "$main" alt+i e
input=$(wait_window "前提条件入力")
keys "$input" Return
answer_box "入力情報" Return
keys "$main" alt+f x
expect_box "前提条件が変更されています" "終了してよろしいですか？"
expect_button "はい\(Y\)"
expect_button "いいえ\(N\)"
answer_box "前提条件が変更されています" y
wait_exit
check "exit status 0" "$KAVREL_STATUS" -eq 0
pass
