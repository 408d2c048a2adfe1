# Kavrel on Wayland: a compositor (KAVREL_COMPOSITOR: weston, kwin or
# mutter) nested in an Xvfb of the scenario's own and driven by XTest there;
# kavrel runs as the compositor's native client (no X display). The input
# dialog, the echo box, the result and the graph (pixel for pixel as
# kavrel-calc --png draws them), the About box and the close question work
# from the keyboard, and every dialog and message box has the main window as
# its parent. Not part of the CTest suite (the compositors are not test
# dependencies): scripts/check-desktops.sh runs it.
source "$(dirname "$0")/lib.sh" "$1"

SOCKET=kavrel-wayland
start_compositor() {
  case "${KAVREL_COMPOSITOR:?which compositor}" in
    # Weston gives the keyboard back to the main window only once a closed
    # dialog's fade-out has ended (about a second: keys typed in between
    # are lost, for any program); without the animation it does so at once.
    weston)
      printf '[shell]\nclose-animation=none\n' >"$E2E_TMP/weston.ini"
      weston --config="$E2E_TMP/weston.ini" --backend=x11-backend.so --width=1024 --height=768 \
        --socket="$SOCKET" --idle-time=0
      ;;
    # A copy without the file capability that the sandbox may refuse.
    kwin)
      cp /usr/bin/kwin_wayland "$E2E_TMP/kwin_wayland"
      QT_QPA_PLATFORM='' "$E2E_TMP/kwin_wayland" --x11-display "$DISPLAY" --socket "$SOCKET" \
        --width 1024 --height 768
      ;;
    mutter) mutter --nested --wayland --no-x11 --wayland-display="$SOCKET" ;;
    *) fail "no compositor named $KAVREL_COMPOSITOR" ;;
  esac >"$E2E_TMP/compositor.log" 2>&1 &
  # lib.sh ends it with the scenario, as it ends a window manager.
  # shellcheck disable=SC2034
  WM_PID=$!
  poll_until 20 1 test -S "$XDG_RUNTIME_DIR/$SOCKET" ||
    fail "the compositor did not start: $(tail -n 5 "$E2E_TMP/compositor.log")"
}

# kavrel as a Wayland client, its protocol traffic logged; lib.sh's
# wait_exit and kavrel_running follow KAVREL_PID.
start_wayland_kavrel() {
  (unset DISPLAY; WAYLAND_DEBUG=1 WAYLAND_DISPLAY=$SOCKET QT_QPA_PLATFORM=wayland \
    exec "$KAVREL") >"$E2E_TMP/kavrel.out" 2>"$E2E_TMP/kavrel.err" &
  # shellcheck disable=SC2034
  KAVREL_PID=$!
}

# The number of toplevels titled TITLE that kavrel made.
titled() {
  local n
  n=$(grep -c -- "xdg_toplevel@[0-9]*\.set_title(\"$1\")" "$E2E_TMP/kavrel.err" 2>/dev/null)
  echo "${n:-0}"
}

titled_at_least() {
  [ "$(titled "$1")" -ge "$2" ]
}

wait_titled() {
  poll_until 10 1 titled_at_least "$1" "$2" || fail "no window titled $1 (number $2)"
}

# Every toplevel but the main window's got a parent, the main window's.
check_parents() {
  local main_id
  main_id=$(grep -m1 -o 'xdg_toplevel@[0-9]*\.set_title("相続税額' "$E2E_TMP/kavrel.err" |
    sed 's/\..*//')
  local titles parents
  titles=$(grep -c 'xdg_toplevel@[0-9]*\.set_title(' "$E2E_TMP/kavrel.err")
  parents=$(grep -c "set_parent($main_id)" "$E2E_TMP/kavrel.err")
  check "each of the $((titles - 1)) dialogs has the main window as parent ($parents)" \
    "$parents" -ge $((titles - 1))
}

# AREA_X, AREA_Y (for lib.sh's area_is) from the table's top-left blue
# pixel, at 20,30 of the area.
# shellcheck disable=SC2034
locate_table() {
  screenshot "$E2E_TMP/locate.png"
  local at
  at=$(convert "$E2E_TMP/locate.png" txt:- | grep -m1 '#0000FF' | cut -d: -f1)
  [ -n "$at" ] || return 1
  AREA_X=$((${at%,*} - 20)) AREA_Y=$((${at#*,} - 30))
}

start_x
start_compositor
start_wayland_kavrel
wait_titled "相続税額: \[無題\]" 1
grep -q 'xdg_wm_base' "$E2E_TMP/kavrel.err" || fail "kavrel is no Wayland client"
# The keyboard reaches the window once the compositor activated it.
poll_until 10 1 grep -q 'wl_keyboard@[0-9]*\.enter' "$E2E_TMP/kavrel.err" ||
  fail "the window never gets the keyboard"
# The pointer inside the compositor's window, which then has the X keyboard,
# and off kavrel's windows, out of the screenshots (Mutter's window is
# 800 x 600).
if [ "$KAVREL_COMPOSITOR" = mutter ]; then
  xdotool mousemove 5 595
else
  xdotool mousemove 1010 760
fi
sleep 1

keys_typed() {
  xdotool key --delay 80 "$@" || fail "cannot type $*"
}
keys_typed alt+i e
wait_titled "前提条件入力" 1
sleep 0.5
xdotool type --delay 50 1 && keys_typed Tab && xdotool type --delay 50 2 && keys_typed Tab &&
  xdotool type --delay 50 100000 || fail "cannot type the case"
keys_typed Return
wait_titled "入力情報" 1
sleep 0.5
keys_typed Return
sleep 0.5
"$(dirname "$KAVREL")/kavrel-calc" --png "$E2E_TMP/expected.png" 1 2 100000 >/dev/null ||
  fail "kavrel-calc --png"
keys_typed alt+d w
sleep 0.3
keys_typed alt+g t
poll_until 10 1 locate_table || fail "no result table on the screen"
poll_until 10 1 area_is "$E2E_TMP/expected.png" ||
  fail "the drawing area is not kavrel-calc's picture ($(differing_pixels "$E2E_TMP/area.png" \
    "$E2E_TMP/expected.png") pixels differ)"

keys_typed alt+h a
wait_titled "Kavrelについて" 1
sleep 0.5
keys_typed Return
sleep 0.5

keys_typed alt+f x
wait_titled "前提条件が変更されています" 1
sleep 0.5
keys_typed Escape
sleep 1
kavrel_running || fail "kavrel ended on No"
keys_typed alt+f x
wait_titled "前提条件が変更されています" 2
sleep 0.5
keys_typed Return
wait_exit
check "exit status 0" "$KAVREL_STATUS" -eq 0
check_parents

pass
