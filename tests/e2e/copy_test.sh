# The result leaves the window: after the result and the graph, a right
# click in the drawing area opens its menu; its first item copies the table,
# read back from the X clipboard with xclip (the text, the HTML table, and a
# PNG picture equal to the drawing area on screen); its second item saves
# the same picture through the save dialog. The Menu key and Shift+F10 open
# the menu too, once each.
source "$(dirname "$0")/lib.sh" "$1"

picture="$E2E_TMP/picture.png"

# What the clipboard offers under TARGET.
clipboard() {
  xclip -selection clipboard -o -t "$1" 2>/dev/null
}

clipboard_offers_png() {
  clipboard TARGETS | grep -qx 'image/png'
}

# Opens the drawing area's menu with KEY and closes it with Escape.
menu_by_key() {
  keys "$main" "$1"
  wait_visible_windows 2
  xdotool key Escape || fail "cannot type Escape"
  wait_visible_windows 1
}

start_x
start_kavrel
main=$(wait_window "相続税額: \[無題\]")
locate_area "$main"

enter_case "$main" 1 2 100000
keys "$main" alt+d w
keys "$main" alt+g t
shot="$E2E_TMP/graph.png"
wait_area_pixel "$shot" 385 100 "$GREEN"
crop_area "$shot" "$E2E_TMP/area.png"

menu_by_key Menu
menu_by_key shift+F10

# A right click in the drawing area; the menu holds the keyboard, so its
# mnemonic goes straight to it.
xdotool mousemove --window "$main" 150 $((MENU_H + 120)) click 3 ||
  fail "cannot right-click"
wait_visible_windows 2
xdotool key c || fail "cannot type c"
wait_visible_windows 1
poll_until 10 1 clipboard_offers_png || fail "the clipboard offers no PNG picture"

expected_text=$(printf '%s\n' \
  "課税価格	100000	千円" "基礎控除	76500	千円" "課税遺産総額	23500	千円" \
  "配偶者相続額	11750	千円" "上記算出税額	1412	千円" "子供１人相続額	5875	千円" \
  "上記算出税額	588	千円" "算出税額合計	2588	千円" "配偶者税額軽減	1294	千円" \
  "差し引き納税額	1294	千円")
check "the clipboard's text is the table" "$(clipboard UTF8_STRING)" = "$expected_text"
html=$(clipboard text/html)
check "the HTML has ten rows" "$(grep -o '<tr>' <<<"$html" | wc -l)" -eq 10
check "the HTML holds the net tax's row" \
  "$(grep -c '<td>差し引き納税額</td><td align="right">1294</td><td>千円</td>' <<<"$html")" -eq 1
clipboard image/png >"$E2E_TMP/clipboard.png"
check "the clipboard's picture is 610 x 326" \
  "$(identify -format '%wx%h' "$E2E_TMP/clipboard.png")" = "610x326"
check "the clipboard's picture is the drawing area" \
  "$(differing_pixels "$E2E_TMP/clipboard.png" "$E2E_TMP/area.png")" = "0"

# The second item: the save dialog starts on the pattern; the typed path
# replaces it.
xdotool mousemove --window "$main" 150 $((MENU_H + 120)) click 3 ||
  fail "cannot right-click"
wait_visible_windows 2
xdotool key s || fail "cannot type s"
save=$(wait_window "画像として保存")
focus "$save"
xdotool type --delay 20 "$picture" || fail "cannot type the path"
keys "$save" Return
wait_window_gone "画像として保存"
poll_until 10 1 test -s "$picture" || fail "no picture at $picture"
check "the saved picture is the drawing area" \
  "$(differing_pixels "$picture" "$E2E_TMP/area.png")" = "0"

exit_confirmed "$main"
pass
