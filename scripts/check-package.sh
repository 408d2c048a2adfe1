#!/usr/bin/env bash
# Builds the Debian package from the build folder (build/, or $KAVREL_BUILD;
# run scripts/build.sh first),
# installs it with apt as a user would, runs the end-to-end scenarios against
# the installed /usr/bin/kavrel, then removes the package and checks that
# nothing of it is left. Needs root (or sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack --config "${KAVREL_BUILD:-build}/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/kavrel_*.deb)
echo "== installing $(basename "$deb")"
chmod 755 "$out"
chmod 644 "$deb"
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$deb" >"$out/apt.log" 2>&1 ||
  { cat "$out/apt.log"; exit 1; }
installed=$(dpkg -L kavrel)

status=0
for scenario in tests/e2e/*_test.sh; do
  if bash "$scenario" /usr/bin/kavrel >"$out/e2e.log" 2>&1; then
    echo "installed kavrel: $(basename "$scenario" .sh) passed"
  else
    echo "installed kavrel: $(basename "$scenario" .sh) FAILED"
    cat "$out/e2e.log"
    status=1
  fi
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
