# Without a display: no DISPLAY, a dead X server, a Wayland session without
# Qt's plugin. kavrel says in one line on stderr what it tried and that it
# needs a display, and exits with status 1: no abort, no core.
source "$(dirname "$0")/lib.sh" "$1"

# A display number that no X server here answers.
dead=5301
while [ -e "/tmp/.X11-unix/X$dead" ] || [ -e "/tmp/.X$dead-lock" ]; do dead=$((dead + 1)); done

# name|environment (env(1) arguments, options first)|what the line names
cases=(
  "no display|-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM|platform \"xcb\"; DISPLAY is not set"
  "a dead X server|-u QT_QPA_PLATFORM DISPLAY=:$dead|platform \"xcb\"; DISPLAY=:$dead,"
  "Wayland without the plugin|-u DISPLAY WAYLAND_DISPLAY=wayland-0 XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM=wayland|platform \"wayland\"; DISPLAY is not set, WAYLAND_DISPLAY=wayland-0"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name environment names <<< "$row"
  read -r -a settings <<< "$environment"
  # Where a core would be written, were one written.
  (cd "$E2E_TMP" && ulimit -c unlimited && exec env "${settings[@]}" "$KAVREL" \
    > "$E2E_TMP/out" 2> "$E2E_TMP/err")
  status=$?
  check "$name: exit status 1 (not an abort)" "$status" -eq 1
  check "$name: nothing on stdout" "$(wc -c < "$E2E_TMP/out")" -eq 0
  check "$name: one line on stderr" "$(wc -l < "$E2E_TMP/err")" -eq 1
  line=$(cat "$E2E_TMP/err")
  case "$line" in
    "kavrel: cannot open a display (tried Qt's $names"*"); kavrel needs an X11 or Wayland display") ;;
    *) fail "$name: the line reads: $line" ;;
  esac
  check "$name: no core" "$(find "$E2E_TMP" -name 'core*' | wc -l)" -eq 0
done
pass
