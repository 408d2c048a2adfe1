# Kavrel in a desktop session: in a Japanese session (LANGUAGE=ja) the file
# dialogs show Qt's own texts in Japanese (the name column reads 名前) and
# list in Japanese (a folder's type フォルダー, a case file's TAX ファイル
# and its size in バイト), while the texts of the templates stay as they
# are (the OK and Cancel buttons, the file-name label); and a run through
# both file dialogs, with
# an empty config folder, leaves that folder and the home empty: the
# program and its dialogs keep no settings.
source "$(dirname "$0")/lib.sh" "$1"

check "the config folder starts empty" -z "$(ls -A "$XDG_CONFIG_HOME")"
start_x
start_a11y
# The dialogs start in the working folder: one folder and one case file.
mkdir "$E2E_TMP/listed" "$E2E_TMP/listed/sub"
printf '1\n2\n100000\n' >"$E2E_TMP/listed/case1.tax"
cd "$E2E_TMP/listed" || fail "no folder to list"
LANGUAGE=ja start_kavrel
main=$(wait_window "相続税額: \[無題\]")

keys "$main" alt+f o
open=$(wait_window "ﾌｧｲﾙ:ｵｰﾌﾟﾝ")
wait_a11y '^ *table column header\|名前\|'
wait_a11y '\|TAX ファイル\|'
for text in '\|フォルダー\|' '\|11 バイト\|'; do
  grep -Eq -- "$text" "$E2E_TMP/a11y.txt" || fail "the open dialog's listing lacks $text"
done
# A push button's role reads "push button" (Debian 12) or "button" (Debian 13).
for text in '(push )?button\|OK\|' '(push )?button\|Cancel\|' 'label\|ﾌｧｲﾙ名\(N\):\|'; do
  grep -Eq -- "^ *$text" "$E2E_TMP/a11y.txt" || fail "the open dialog lacks $text"
done
keys "$open" Escape
wait_window_gone "ﾌｧｲﾙ:ｵｰﾌﾟﾝ"

keys "$main" alt+f a
save=$(wait_window "ﾌｧｲﾙ:新規保管")
keys "$save" Escape
wait_window_gone "ﾌｧｲﾙ:新規保管"

keys "$main" alt+f x
wait_exit
check "exit status 0" "$KAVREL_STATUS" -eq 0
check "nothing in the config folder: $(ls -A "$XDG_CONFIG_HOME")" -z "$(ls -A "$XDG_CONFIG_HOME")"
check "nothing in the home: $(ls -A "$HOME")" -z "$(ls -A "$HOME")"
pass
