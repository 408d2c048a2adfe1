#!/usr/bin/env bash
# Installs the Debian package on a fresh Debian 12 (a minimal bookworm made
# with debootstrap in a temporary folder), runs every end-to-end scenario
# against the installed /usr/bin/kavrel there, removes the package and checks
# that nothing of it is left. Needs root and a Debian package mirror; takes a
# few minutes, so CI does not run it.
#   check-fresh-install.sh [--mirror URL] [DEB]
# The mirror is the one this machine's apt sources name
# (scripts/debian-mirror.sh) unless --mirror gives one; DEB is by default the
# package built from debian/ first (scripts/build-package.sh, without tests).
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "run as root" >&2; exit 2; }
command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap

root=$(mktemp -d /tmp/kavrel-fresh-XXXXXX)
cleanup() {
  umount "$root/proc" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT

mirror=""
if [ "${1:-}" = --mirror ]; then
  mirror=${2:?"--mirror needs a URL"}
  shift 2
fi
[ -n "$mirror" ] || mirror=$(scripts/debian-mirror.sh)
deb=${1:-}
if [ -z "$deb" ]; then
  DEB_BUILD_OPTIONS="nocheck${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}" \
    scripts/build-package.sh "$root.deb" >/dev/null
  deb=$(ls "$root.deb"/kavrel_*.deb)
fi

echo "== a fresh Debian 12 in $root from $mirror"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 ||
  { tail "$root.log"; exit 1; }
mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 bash -c "$1"; }

echo "== apt install ./$(basename "$deb")"
in_root "apt-get update -qq && apt-get install -y -qq /tmp/$(basename "$deb") >/dev/null"
in_root "kavrel-calc 1 2 100000 | grep -q 1294"
installed=$(in_root "dpkg -L kavrel")

echo "== the end-to-end scenarios against the installed program"
in_root "apt-get install -y -qq --no-install-recommends xvfb xauth xdotool x11-utils \
  imagemagick openbox wmctrl xclip dbus at-spi2-core python3-pyatspi python3-xlib procps >/dev/null"
# The scenarios with the hermetic runner they start themselves through.
mkdir -p "$root/kavrel/tests/e2e" "$root/kavrel/tests/support"
cp tests/e2e/* "$root/kavrel/tests/e2e/"
cp tests/support/run-hermetic "$root/kavrel/tests/support/"
status=0
for scenario in "$root"/kavrel/tests/e2e/*_test.sh; do
  name=$(basename "$scenario" .sh)
  if in_root "cd /kavrel/tests/e2e && bash $name.sh /usr/bin/kavrel" >"$root/e2e.log" 2>&1; then
    echo "$name passed"
  else
    echo "$name FAILED"; cat "$root/e2e.log"; status=1
  fi
done

echo "== apt remove"
in_root "apt-get remove -y -qq --purge kavrel >/dev/null"
while read -r path; do
  [ -f "$root$path" ] && { echo "left behind: $path"; status=1; }
done <<<"$installed"
[ "$status" -eq 0 ] && echo "fresh install, e2e and removal: ok"
rm -rf "$root.deb" "$root.log"
exit "$status"
