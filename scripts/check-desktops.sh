#!/usr/bin/env bash
# Runs the desktop scenarios under each X11 window manager that Debian ships
# and prints a table of manager × scenario: pass, FAIL, n/a where the
# scenario finds that it does not apply (repaint under a compositing
# manager), - where it does not exist. Installs the managers first (with
# scripts/install-deps.sh, only those missing).
#   scripts/check-desktops.sh [MANAGER...]
# Managers: openbox xfwm4 icewm fluxbox metacity mutter kwin, and the Wayland
# compositors weston, kwin-wayland, mutter-wayland; none named: all.
# The X11 scenarios are tests/e2e/*_test.sh, each run with KAVREL_WM naming
# the manager; a compositor's row runs tests/e2e/wayland_*.sh, each nested
# in an X server of its own: the frame, maximize and close scenarios there,
# and wayland_session.sh in the column "wayland". The logs stay in a
# folder that the table names. kavrel is
# build/bin/kavrel (scripts/build.sh), or $KAVREL. Fails when any cell fails.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

all_managers=(openbox xfwm4 icewm fluxbox metacity mutter kwin weston kwin-wayland mutter-wayland)
scenarios=(frame maximize repaint dialogs close wayland)
managers=("$@")
[ ${#managers[@]} -gt 0 ] || managers=("${all_managers[@]}")

packages_of() {
  case "$1" in
    kwin) echo "kwin-x11 kwin-style-breeze" ;;
    weston) echo "weston qt6-wayland" ;;
    kwin-wayland) echo "kwin-wayland kwin-style-breeze qt6-wayland" ;;
    mutter-wayland) echo "mutter qt6-wayland" ;;
    openbox | xfwm4 | icewm | fluxbox | metacity | mutter) echo "$1" ;;
    *) echo "unknown manager: $1" >&2; return 1 ;;
  esac
}

extra=""
for manager in "${managers[@]}"; do
  extra="$extra $(packages_of "$manager")" || exit 2
done
KAVREL_EXTRA_PACKAGES="$extra" scripts/install-deps.sh test || exit 1

kavrel=${KAVREL:-$PWD/build/bin/kavrel}
[ -x "$kavrel" ] || { echo "no kavrel at $kavrel (run scripts/build.sh)" >&2; exit 1; }
logs=$(mktemp -d "${TMPDIR:-/tmp}/kavrel-desktops.XXXXXX")

# One cell: the scenario under the manager, its log in $logs.
run_cell() {
  local manager=$1 scenario=$2 file="tests/e2e/$2_test.sh"
  local compositor=""
  case "$manager" in
    weston | kwin-wayland | mutter-wayland) compositor=${manager%-wayland} ;;
  esac
  # A compositor's row has the Wayland scenarios, a manager's the others.
  local applies=1
  if [ -n "$compositor" ]; then
    file=tests/e2e/wayland_$2.sh
    [ "$scenario" != wayland ] || file=tests/e2e/wayland_session.sh
  else
    [ "$scenario" != wayland ] || applies=0
  fi
  if [ ! -f "$file" ] || [ "$applies" = 0 ]; then
    echo "-" >"$logs/$manager.$scenario.result"
    return
  fi
  KAVREL_WM=$manager KAVREL_COMPOSITOR=$compositor timeout 300 bash "$file" "$kavrel" \
    >"$logs/$manager.$scenario.log" 2>&1
  case $? in
    0) echo pass ;;
    77) echo n/a ;;
    *) echo FAIL ;;
  esac >"$logs/$manager.$scenario.result"
}
export -f run_cell
export logs kavrel

# Two cells at a time: each has an X server, a manager and kavrel of its own.
for manager in "${managers[@]}"; do
  for scenario in "${scenarios[@]}"; do
    printf '%s %s\n' "$manager" "$scenario"
  done
done | xargs -P "${KAVREL_DESKTOP_JOBS:-2}" -n 2 bash -c 'run_cell "$0" "$1"'

failed=0
printf '%-15s' manager
printf ' %-9s' "${scenarios[@]}"
printf '\n'
for manager in "${managers[@]}"; do
  printf '%-15s' "$manager"
  for scenario in "${scenarios[@]}"; do
    result=$(cat "$logs/$manager.$scenario.result" 2>/dev/null || echo FAIL)
    [ "$result" = FAIL ] && failed=1
    printf ' %-9s' "$result"
  done
  printf '\n'
done
echo "logs: $logs"
exit "$failed"
