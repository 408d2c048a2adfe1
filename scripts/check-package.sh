#!/usr/bin/env bash
# Checks the Debian packages (tests/packaging/package_test.sh: lintian, the
# contents, the debug symbols), installs kavrel with apt as a user would,
# runs the end-to-end scenarios against the installed /usr/bin/kavrel, then
# removes the package and checks that nothing of it is left. Needs root (or
# sudo).
#   scripts/check-package.sh [PACKAGE_DIR]
# PACKAGE_DIR holds what scripts/build-package.sh made; without it the
# packages are built first (without their tests).
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
packages=${1:-}
if [ -z "$packages" ]; then
  packages="$out/packages"
  DEB_BUILD_OPTIONS="nocheck${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}" \
    scripts/build-package.sh "$packages" >"$out/build.log" 2>&1 || { cat "$out/build.log"; exit 1; }
fi
echo "== checking the packages in $packages"
bash tests/packaging/package_test.sh "$PWD" "$packages"
deb=$(ls "$packages"/kavrel_*.deb)
cp "$deb" "$out/"
deb="$out/$(basename "$deb")"
echo "== installing $(basename "$deb")"
chmod 755 "$out"
chmod 644 "$deb"
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$deb" >"$out/apt.log" 2>&1 ||
  { cat "$out/apt.log"; exit 1; }
installed=$(dpkg -L kavrel)

status=0
# By absolute path: a scenario may change folders and still find its helpers.
# A scenario that fails is run once more, as the test presets do: the
# scenarios wait on a real X server and window manager, which a loaded
# machine can slow past a wait; a fault fails both runs. Each scenario has
# its own X server and bus, so four run at a time: they mostly wait.
run_installed() {  # scenario file: its log and its status in $out
  local name log
  name=$(basename "$1" .sh)
  log="$out/$name.log"
  if bash "$1" /usr/bin/kavrel >"$log" 2>&1 || bash "$1" /usr/bin/kavrel >"$log" 2>&1; then
    echo passed >"$out/$name.status"
  else
    echo FAILED >"$out/$name.status"
  fi
}
scenarios=("$PWD"/tests/e2e/*_test.sh)
for scenario in "${scenarios[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge 4 ]; do wait -n || true; done
  run_installed "$scenario" &
done
wait
for scenario in "${scenarios[@]}"; do
  name=$(basename "$scenario" .sh)
  result=$(cat "$out/$name.status" 2>/dev/null || echo FAILED)
  echo "installed kavrel: $name $result"
  [ "$result" = passed ] || { cat "$out/$name.log"; status=1; }
done
/usr/bin/kavrel-calc 1 2 100000 | grep -q '1294' || { echo "installed kavrel-calc fails"; status=1; }
# The picture comes from the program in the package's private folder.
/usr/bin/kavrel-calc --png "$out/case.png" 1 2 100000 >/dev/null &&
  [ "$(identify -format '%wx%h' "$out/case.png")" = 610x326 ] ||
  { echo "installed kavrel-calc --png fails"; status=1; }

echo "== removing the package"
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 remove -y -qq --purge kavrel >"$out/apt.log" 2>&1 ||
  { cat "$out/apt.log"; exit 1; }
while read -r path; do
  [ -f "$path" ] && { echo "left behind after removal: $path"; status=1; }
done <<<"$installed"
[ "$status" -eq 0 ] && echo "package install, e2e and removal: ok"
exit "$status"
