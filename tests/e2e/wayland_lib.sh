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
#                             (so that it has the X keyboard), at the bottom
#                             left of its output, off kavrel's windows at
#                             their normal size
#   ready_for_keys            park_pointer, and a Shift typed so that the
#                             compositor takes XTest's keyboard as its own
#   keys_typed KEY...         types the keys with xdotool
#   menu_command LETTER ITEM  opens the menu of Alt+LETTER, holding LETTER
#                             until the compositor configured the menu's
#                             popup, then types ITEM
#   enter_case S C P          the input command from the keyboard: the three
#                             texts typed with Tab between them, Enter, and
#                             the echo box closed with Enter; waits until the
#                             main window has the keyboard again
#   locate_table              AREA_X, AREA_Y (for lib.sh's area_is) from the
#                             table's top-left blue pixel, at 20,30 of the
#                             area; fails while no table is on the screen
#   wait_table                waits until locate_table succeeds
#   locate_window             AREA_X, AREA_Y, AREA_W, AREA_H: the drawing
#                             area's place and size (wait_table first, and
#                             first call it while the window has its normal
#                             size, as kavrel starts)
#   area_fills                whether the whole drawing area is the picture
#                             of $E2E_TMP/expected.png in its corner and the
#                             window colour around it (the pointer parked on
#                             the title bar for it)
#   wait_area_fills           waits until it is
#   title_button NAME         clicks the title bar's button NAME (maximize,
#                             which restores a maximized window, or close)
#   pointer_to X Y            moves the pointer there, kavrel told of it
#   park_on_title             moves the pointer onto the title bar's middle
#   parents_checked           checks that every toplevel but the main window
#                             has the main window as parent
SOCKET=kavrel-wayland
# shellcheck disable=SC2034 # the main window's first title, for the scenarios
MAIN_TITLE="相続税額: [無題]"

# The compositor's output, at the X screen's corner: Mutter's nested one is
# smaller than the screen.
# shellcheck disable=SC2034 # OUTPUT_W read by the scenarios
OUTPUT_W=1024 OUTPUT_H=768
# shellcheck disable=SC2034
[ "${KAVREL_COMPOSITOR:-}" != mutter ] || OUTPUT_W=800 OUTPUT_H=600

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
  xdotool mousemove 5 $((OUTPUT_H - 5)) || fail "cannot move the pointer"
}

keymaps_at_least() {
  [ "$(grep -c 'wl_keyboard@[0-9]*\.keymap(' "$E2E_TMP/kavrel.err")" -ge "$1" ]
}

# Nested Mutter sends its keymap anew on the first key from XTest, which
# then may take a menu's popup its grab: a Shift first.
ready_for_keys() {
  park_pointer
  keys_typed shift
  if [ "$KAVREL_COMPOSITOR" = mutter ]; then
    poll_until 10 1 keymaps_at_least 2 || fail "Mutter sends no keymap for XTest's keyboard"
  fi
}

keys_typed() {
  xdotool key --delay 80 "$@" || fail "cannot type $*"
}

# The popups that the compositor configured: it took the grab asked for
# before, in the same batch of requests.
popups() {
  grep -c '^\[[0-9. ]*\] xdg_popup@[0-9]*\.configure(' "$E2E_TMP/kavrel.err"
}

popups_more_than() {
  [ "$(popups)" -gt "$1" ]
}

# Weston takes a popup's grab only with the serial of the seat's latest key
# event, so a menu opened by a key press closes at once when the key's
# release (or the modifier's) reached Weston before kavrel's grab did; a
# person holds the key longer.
menu_command() {
  local before
  before=$(popups)
  xdotool keydown alt keydown "$1" || fail "cannot press alt+$1"
  poll_until 20 1 popups_more_than "$before"
  local opened=$?
  xdotool keyup "$1" keyup alt || fail "cannot let alt+$1 go"
  [ "$opened" = 0 ] || fail "no menu opens on alt+$1"
  keys_typed "$2"
}

enter_case() {
  local inputs echoes
  inputs=$(titled "前提条件入力") echoes=$(titled "入力情報")
  menu_command i e
  wait_titled "前提条件入力" $((inputs + 1))
  wait_keyboard "前提条件入力" $((inputs + 1))
  xdotool type --delay 50 "$1" && keys_typed Tab && xdotool type --delay 50 "$2" &&
    keys_typed Tab && xdotool type --delay 50 "$3" || fail "cannot type the case"
  keys_typed Return
  wait_titled "入力情報" $((echoes + 1))
  wait_keyboard "入力情報" $((echoes + 1))
  keys_typed Return
  wait_keyboard "$MAIN_TITLE" 1
}

# The box around every pure blue pixel starts at the table's corner (the
# graph's blue lies right of it and lower).
# shellcheck disable=SC2034 # AREA_X, AREA_Y read by lib.sh
locate_table() {
  screenshot "$E2E_TMP/locate.png"
  local box at
  box=$(convert "$E2E_TMP/locate.png" -fill black +opaque '#0000FF' -format '%@' info:) || return 1
  at=${box#*+}
  [ "${box%%x*}" -gt 1 ] || return 1
  AREA_X=$((${at%+*} - 20)) AREA_Y=$((${at#*+} - 30))
}

wait_table() {
  poll_until 20 1 locate_table || fail "no result table on the screen"
}

# The frame's size around the drawing area, from the window's geometry at its
# normal size (Qt's own decoration under Weston and Mutter is part of it).
locate_window() {
  local size
  size=$(main_geometry)
  [ -n "${FRAME_W:-}" ] || { FRAME_W=$((${size% *} - 610)) FRAME_H=$((${size#* } - 326)); }
  locate_table || return 1
  AREA_W=$((${size% *} - FRAME_W)) AREA_H=$((${size#* } - FRAME_H))
}

# The pointer is moved onto the title bar first: compositors draw it into
# the output.
area_fills() {
  locate_window || return 1
  park_on_title
  screenshot "$E2E_TMP/fills.png"
  convert "$E2E_TMP/expected.png" -background white -extent "${AREA_W}x$AREA_H" \
    "$E2E_TMP/expected-full.png" || fail "cannot extend the picture"
  convert "$E2E_TMP/fills.png" -crop "${AREA_W}x$AREA_H+$AREA_X+$AREA_Y" +repage \
    "$E2E_TMP/area-full.png" || fail "cannot crop the drawing area"
  [ "$(differing_pixels "$E2E_TMP/area-full.png" "$E2E_TMP/expected-full.png")" = 0 ]
}

wait_area_fills() {
  poll_until 20 1 area_fills || fail "the ${AREA_W:-?} x ${AREA_H:-?} drawing area is not the \
picture in the window colour ($(differing_pixels "$E2E_TMP/area-full.png" \
    "$E2E_TMP/expected-full.png") pixels differ)"
}

# The X server, the compositor and kavrel on the case 1 2 100000 from a case
# file, its result and graph shown and the drawing area checked against
# kavrel-calc's picture ($E2E_TMP/expected.png) in the window colour.
start_with_graph() {
  start_x
  start_compositor
  printf '1\n2\n100000\n' >"$E2E_TMP/Case1.tax"
  start_wayland_kavrel "$E2E_TMP/Case1.tax"
  wait_keyboard "相続税額: Case1.tax" 1
  ready_for_keys
  "$(dirname "$KAVREL")/kavrel-calc" --png "$E2E_TMP/expected.png" 1 2 100000 >/dev/null ||
    fail "kavrel-calc --png"
  menu_command d w
  wait_table
  menu_command g t
  wait_area_fills
}

# The title bar's height above the drawing area, and each button's distance
# from the area's right edge: Qt's decoration under Weston and Mutter, KWin's
# own (Breeze) under KWin.
title_point() {
  local dx dy=34
  [ "$KAVREL_COMPOSITOR" != kwin ] || dy=38
  case "$KAVREL_COMPOSITOR:$1" in
    kwin:close) dx=19 ;;
    kwin:maximize) dx=49 ;;
    *:close) dx=15 ;;
    *:maximize) dx=37 ;;
    *:middle) dx=$((AREA_W / 2)) ;;
  esac
  echo $((AREA_X + AREA_W - dx)) $((AREA_Y - dy))
}

pointer_events() {
  grep -c 'wl_pointer@[0-9]*\.\(motion\|enter\)(' "$E2E_TMP/kavrel.err"
}

pointer_events_more_than() {
  [ "$(pointer_events)" -gt "$1" ]
}

# Moves the pointer to X Y and, where kavrel draws the title bar itself,
# waits until kavrel learnt of it. Nested Mutter passes a motion within its
# window on only at its next frame, so that a click would land where the
# pointer was before; a pointer entering the window it passes on at once.
# The pointer comes from beside the point, so that it moves even when it was
# there already.
pointer_to() {
  local before
  before=$(pointer_events)
  if [ "$KAVREL_COMPOSITOR" = mutter ]; then
    xdotool mousemove 1010 760 sleep 0.1 || fail "cannot move the pointer"
  else
    xdotool mousemove $(($1 + 1)) "$2" sleep 0.1 || fail "cannot move the pointer"
  fi
  xdotool mousemove "$1" "$2" sleep 0.2 || fail "cannot move the pointer"
  [ "$KAVREL_COMPOSITOR" != kwin ] || return 0
  poll_until 10 1 pointer_events_more_than "$before" || fail "kavrel sees no pointer at $1,$2"
}

park_on_title() {
  # shellcheck disable=SC2046 # two coordinates
  pointer_to $(title_point middle)
}

title_button() {
  # shellcheck disable=SC2046 # two coordinates
  pointer_to $(title_point "$1")
  xdotool click 1 sleep 0.3 || fail "cannot click the $1 button"
}

parents_checked() {
  local main_id titles parents
  main_id=xdg_toplevel@$(main_toplevel)
  titles=$(grep -c 'xdg_toplevel@[0-9]*\.set_title(' "$E2E_TMP/kavrel.err")
  parents=$(grep -c "set_parent($main_id)" "$E2E_TMP/kavrel.err")
  check "each of the $((titles - 1)) dialogs has the main window as parent ($parents)" \
    "$parents" -ge $((titles - 1))
}
