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
  # Where Qt has no Wayland plugin for the program (no qt6-wayland of its
  # architecture), a Wayland session's line also names the package.
  hint="; Qt's Wayland platform plugin is not installed (package qt6-wayland)"
  case "$name|$line" in
    *"|kavrel: cannot open a display (tried Qt's $names"*"); kavrel needs an X11 or Wayland display") ;;
    "Wayland"*"|kavrel: cannot open a display (tried Qt's $names"*"); kavrel needs an X11 or Wayland display$hint") ;;
    *) fail "$name: the line reads: $line" ;;
  esac
  check "$name: no core" "$(find "$E2E_TMP" -name 'core*' | wc -l)" -eq 0
  case "$name" in
    Wayland*) ;;
    *) check "$name: names no Wayland package" "${line#*qt6-wayland}" = "$line" ;;
  esac
done

# A Wayland-only session where Qt has no Wayland platform plugin at all: the
# line names the package that holds it, whichever platform Qt was told to
# try. Where the plugin is installed, it is hidden in a mount namespace of
# this test's own, which needs root; without it the case is left out.
# The platform plugins' folder of the Qt that the program loads.
qt_gui=$(ldd "$KAVREL" | awk '/libQt6Gui/ { print $3 }')
platforms=$(dirname "$qt_gui")/qt6/plugins/platforms
without_wayland=("$E2E_TMP/plain-platforms")
if compgen -G "$platforms/libqwayland*" >/dev/null; then
  mkdir "$E2E_TMP/plain-platforms"
  find "$platforms" -maxdepth 1 -name '*.so' ! -name 'libqwayland*' -exec cp {} "$E2E_TMP/plain-platforms" \;
  if unshare -m true 2>/dev/null; then
    without_wayland=(unshare -m sh -c 'mount --bind "$0" "$1" && shift && exec "$@"'
                     "$E2E_TMP/plain-platforms" "$platforms")
  else
    echo "no mount namespace here (not root): the missing Wayland plugin is not checked"
    without_wayland=()
  fi
else
  without_wayland=(env)
fi
if [ ${#without_wayland[@]} -gt 0 ]; then
  for platform in wayland ""; do
    "${without_wayland[@]}" env -u DISPLAY WAYLAND_DISPLAY=wayland-0 XDG_SESSION_TYPE=wayland \
      QT_QPA_PLATFORM="$platform" "$KAVREL" >"$E2E_TMP/out" 2>"$E2E_TMP/err"
    status=$?
    line=$(cat "$E2E_TMP/err")
    check "no Wayland plugin (platform '$platform'): exit status 1" "$status" -eq 1
    case "$line" in
      "kavrel: cannot open a display ("*"); kavrel needs an X11 or Wayland display; Qt's Wayland platform plugin is not installed (package qt6-wayland)") ;;
      *) fail "no Wayland plugin (platform '$platform'): the line reads: $line" ;;
    esac
  done
fi
pass
