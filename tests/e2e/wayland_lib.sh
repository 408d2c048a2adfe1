# Helpers for the Wayland scenarios, on top of lib.sh: a compositor
# (KAVREL_COMPOSITOR: weston, kwin or mutter) nested in the scenario's Xvfb
# and driven by XTest there, and kavrel as its native client (no X display),
# followed through its logged protocol traffic. Source it after lib.sh:
#
#   source "$(dirname "$0")/lib.sh" "$1"
#   source "$(dirname "$0")/wayland_lib.sh"
#
# Functions (all fail the scenario with a message on a timeout):
#   start_compositor          starts the compositor on the X server (start_x
#                             first); lib.sh ends it with the scenario
#   start_wayland_kavrel [ARGS...]  starts kavrel as a Wayland client, its
#                             protocol traffic in $E2E_TMP/kavrel.err;
#                             KAVREL_PID, for lib.sh's wait_exit
#   titled TITLE              the number of toplevels titled TITLE (a
#                             regular expression) that kavrel made
#   wait_titled TITLE N       waits until there are N of them
#   keyboard_window           prints "TITLE#N" of the toplevel that has the
#                             keyboard: the Nth one titled TITLE
#   wait_keyboard TITLE N     waits until that is the Nth toplevel titled
#                             TITLE (the exact title)
#   configured_size           prints "W H" of the main window's last
#                             configure event (0 0 where the compositor
#                             leaves the size to kavrel)
#   main_geometry             prints "W H" of the main window's geometry as
#                             kavrel last set it
#   wait_main_geometry W H    waits until that is W x H
#   park_pointer              moves the pointer into the compositor's window
#                             (so that it has the X keyboard) and off
#                             kavrel's windows, out of the screenshots
#   keys_typed KEY...         types the keys with xdotool
#   locate_table              AREA_X, AREA_Y (for lib.sh's area_is) from the
#                             table's top-left blue pixel, at 20,30 of the
#                             area; fails while no table is on the screen
#   wait_table                waits until locate_table succeeds
#   parents_checked           checks that every toplevel but the main window
#                             has the main window as parent
SOCKET=kavrel-wayland
# shellcheck disable=SC2034 # the main window's first title, for the scenarios
MAIN_TITLE="相続税額: [無題]"

# Mutter's nested output as large as Weston's and KWin's.
export MUTTER_DEBUG_DUMMY_MODE_SPECS=1024x768

start_compositor() {
  case "${KAVREL_COMPOSITOR:?which compositor}" in
    # Weston gives the keyboard back to the main window only once a closed
    # dialog's fade-out has ended (about a second: keys typed in between
    # are lost, for any program); without the animation it does so at once.
    weston)
      printf '[shell]\nclose-animation=none\n' >"$E2E_TMP/weston.ini"
      exec weston --config="$E2E_TMP/weston.ini" --backend=x11-backend.so --width=1024 --height=768 \
        --socket="$SOCKET" --idle-time=0
      ;;
    # A copy without the file capability that the sandbox may refuse.
    kwin)
      cp /usr/bin/kwin_wayland "$E2E_TMP/kwin_wayland"
      QT_QPA_PLATFORM='' exec "$E2E_TMP/kwin_wayland" --x11-display "$DISPLAY" --socket "$SOCKET" \
        --width 1024 --height 768
      ;;
    mutter) exec mutter --nested --wayland --no-x11 --wayland-display="$SOCKET" ;;
    *) fail "no compositor named $KAVREL_COMPOSITOR" ;;
  esac >"$E2E_TMP/compositor.log" 2>&1 &
  # The compositor itself (exec), which lib.sh ends as it ends a window
  # manager: nested compositors go on (and spin) after their X server ends.
  # shellcheck disable=SC2034
  WM_PID=$!
  poll_until 20 1 test -S "$XDG_RUNTIME_DIR/$SOCKET" ||
    fail "the compositor did not start: $(tail -n 5 "$E2E_TMP/compositor.log")"
}

start_wayland_kavrel() {
  (unset DISPLAY; WAYLAND_DEBUG=1 WAYLAND_DISPLAY=$SOCKET QT_QPA_PLATFORM=wayland \
    exec "$KAVREL" "$@") >"$E2E_TMP/kavrel.out" 2>"$E2E_TMP/kavrel.err" &
  # shellcheck disable=SC2034
  KAVREL_PID=$!
}

titled() {
  local n
  n=$(grep -c -- "xdg_toplevel@[0-9]*\.set_title(\"$1\")" "$E2E_TMP/kavrel.err" 2>/dev/null)
  echo "${n:-0}"
}

titled_at_least() {
  [ "$(titled "$1")" -ge "$2" ]
}

wait_titled() {
  poll_until 20 1 titled_at_least "$1" "$2" || fail "no window titled $1 (number $2)"
}

# Follows the log in order, so that object ids that the client reuses after
# a window is gone name the newer object.
keyboard_window() {
  awk '
    match($0, /get_xdg_surface\(new id xdg_surface@[0-9]+, wl_surface@[0-9]+/) {
      split(substr($0, RSTART, RLENGTH), ids, /@/)
      xdg = ids[2]; sub(/,.*/, "", xdg); surface_of_xdg[xdg] = ids[3]
    }
    match($0, /xdg_surface@[0-9]+\.get_toplevel\(new id xdg_toplevel@[0-9]+/) {
      split(substr($0, RSTART, RLENGTH), ids, /@/)
      xdg = ids[2]; sub(/\..*/, "", xdg); surface_of_top[ids[3]] = surface_of_xdg[xdg]
    }
    match($0, /xdg_toplevel@[0-9]+\.set_title\(".*"\)/) {
      text = substr($0, RSTART, RLENGTH)
      top = text; sub(/^xdg_toplevel@/, "", top); sub(/\..*/, "", top)
      title = text; sub(/^[^"]*"/, "", title); sub(/"\)$/, "", title)
      count[title]++
      name[surface_of_top[top]] = title "#" count[title]
    }
    /^\[[0-9. ]*\] wl_keyboard@[0-9]+\.enter\(/ {
      match($0, /wl_surface@[0-9]+/); focus = name[substr($0, RSTART + 11, RLENGTH - 11)]
    }
    /^\[[0-9. ]*\] wl_keyboard@[0-9]+\.leave\(/ { focus = "" }
    END { print focus }
  ' "$E2E_TMP/kavrel.err"
}

keyboard_is() {
  [ "$(keyboard_window)" = "$1" ]
}

wait_keyboard() {
  poll_until 20 1 keyboard_is "$1#$2" ||
    fail "the keyboard is on '$(keyboard_window)', not on $1 (number $2)"
}

# The main window's toplevel is the first one kavrel made.
main_toplevel() {
  grep -m1 -o 'get_toplevel(new id xdg_toplevel@[0-9]*' "$E2E_TMP/kavrel.err" | sed 's/.*@//'
}

main_xdg_surface() {
  grep -m1 -o 'xdg_surface@[0-9]*\.get_toplevel' "$E2E_TMP/kavrel.err" | sed 's/.*@//; s/\..*//'
}

configured_size() {
  grep -o "^\[[0-9. ]*\] xdg_toplevel@$(main_toplevel)\.configure(.*" "$E2E_TMP/kavrel.err" |
    tail -n1 | sed 's/.*configure(//; s/)$//; s/, array\[[0-9]*\]//; s/,//g'
}

main_geometry() {
  grep -o " -> xdg_surface@$(main_xdg_surface)\.set_window_geometry(.*" "$E2E_TMP/kavrel.err" |
    tail -n1 | sed 's/.*(//; s/)$//; s/,//g' | awk '{ print $3, $4 }'
}

main_geometry_is() {
  [ "$(main_geometry)" = "$1 $2" ]
}

wait_main_geometry() {
  poll_until 20 2 main_geometry_is "$1" "$2" ||
    fail "the main window is $(main_geometry), not $1 $2"
}

park_pointer() {
  xdotool mousemove 1010 760 || fail "cannot move the pointer"
}

keys_typed() {
  xdotool key --delay 80 "$@" || fail "cannot type $*"
}

# shellcheck disable=SC2034 # AREA_X, AREA_Y read by lib.sh
locate_table() {
  screenshot "$E2E_TMP/locate.png"
  local at
  at=$(convert "$E2E_TMP/locate.png" txt:- | grep -m1 '#0000FF' | cut -d: -f1)
  [ -n "$at" ] || return 1
  AREA_X=$((${at%,*} - 20)) AREA_Y=$((${at#*,} - 30))
}

wait_table() {
  poll_until 20 1 locate_table || fail "no result table on the screen"
}

parents_checked() {
  local main_id titles parents
  main_id=xdg_toplevel@$(main_toplevel)
  titles=$(grep -c 'xdg_toplevel@[0-9]*\.set_title(' "$E2E_TMP/kavrel.err")
  parents=$(grep -c "set_parent($main_id)" "$E2E_TMP/kavrel.err")
  check "each of the $((titles - 1)) dialogs has the main window as parent ($parents)" \
    "$parents" -ge $((titles - 1))
}
