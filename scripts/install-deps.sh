#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Kavrel
# needs. Idempotent: installs only what is missing; uses sudo when not root.
set -euo pipefail

packages=(
  # build
  g++ cmake make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libbenchmark-dev
  # running: the fixed-cell Japanese font, Qt's platform plugins
  fonts-unifont qt6-qpa-plugins
  # running: the serif face of the About box
  fonts-dejavu-core
  # end-to-end tests in a real X server
  xvfb xauth xdotool x11-utils imagemagick
  # the start-up benchmark's probe (first painted frame through XDamage)
  libx11-dev libxdamage-dev
  # end-to-end checks of what a screen reader sees
  dbus at-spi2-core python3-pyatspi
  # packaging and its checks
  dpkg-dev desktop-file-utils appstream
  # the sanitizer build and the fuzz targets
  clang libclang-rt-14-dev
)
# Further groups join the list with KAVREL_EXTRA_PACKAGES="..."
read -r -a extra <<< "${KAVREL_EXTRA_PACKAGES:-}"
packages+=("${extra[@]}")

missing=()
for p in "${packages[@]}"; do
  [ -n "$p" ] || continue
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
