#!/usr/bin/env bash
# Installs the Debian 12 packages that a purpose needs, only those missing;
# uses sudo when not root.
#   scripts/install-deps.sh run    building and running Kavrel (the default)
#   scripts/install-deps.sh test   that, and the whole test suite and benchmarks
#   scripts/install-deps.sh ci     that, and the sanitizer, fuzzing, format,
#                                  other processors', Debian 13 and Debian
#                                  package checks (adds Debian's arm64, armhf
#                                  and i386 architectures)
# Further packages join with KAVREL_EXTRA_PACKAGES="...".
set -euo pipefail

purpose=${1:-run}
run=(
  # building; the X protocol's event layouts, read by the drawing area
  g++ cmake make pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
  # the terminal texts' catalogues (msgfmt, and xgettext for their test)
  gettext
  # running: the fixed-cell Japanese font, Qt's platform plugins, the serif
  # face of the About box, Qt's own translations
  fonts-unifont qt6-qpa-plugins fonts-dejavu-core qt6-translations-l10n
)
test=(
  # unit tests and benchmarks (whole-process timings by hyperfine and
  # /usr/bin/time)
  libgtest-dev libbenchmark-dev hyperfine time
  # the coverage report of tax/ (the coverage preset)
  gcovr
  # a private session bus for every test; ps, with which the scenarios
  # watch the program
  dbus procps
  # end-to-end tests in a real X server, with a window manager where the
  # frame matters; the clipboard read back
  xvfb xauth xdotool x11-utils imagemagick openbox wmctrl xclip
  # the start-up benchmarks' probes (painted frames through XDamage, keys
  # through XTest)
  libx11-dev libxdamage-dev libxtst-dev
  # end-to-end checks of what a screen reader sees; files dropped by the
  # X drag-and-drop protocol
  at-spi2-core python3-pyatspi python3-xlib
  # packaging and its checks: Debian's package checker, the MIME database as
  # desktops query it, the manual pages rendered, the scalable icon drawn
  dpkg-dev desktop-file-utils appstream lintian shared-mime-info xdg-utils
  libfile-mimeinfo-perl man-db librsvg2-bin
  # the manual pages rendered in a real Japanese locale too (localedef's
  # sources for ja_JP.UTF-8)
  locales
  # the result's PDF read back: its text, fonts, page and rendering
  poppler-utils
)
ci=(
  # the sanitizer build and the fuzz targets
  clang libclang-rt-14-dev
  # the format check: C++ layout and the shell scripts' lint
  clang-format shellcheck
  # the checks on other processors (arm64, armhf, i386): the cross
  # compilers, the emulator, each architecture's C library for its gconv
  # modules and GoogleTest (multiarch)
  qemu-user g++-aarch64-linux-gnu libc6:arm64 libgtest-dev:arm64
  g++-arm-linux-gnueabihf libc6:armhf libgtest-dev:armhf
  g++-i686-linux-gnu libc6:i386 libgtest-dev:i386
  # the Debian 13 check's chroot
  debootstrap
  # the desktop scenarios' window managers beside openbox, and Weston with
  # Qt's Wayland plugin for the Wayland scenarios
  icewm fluxbox weston qt6-wayland
  # a real spreadsheet's import of the calculator's CSV (headless)
  libreoffice-calc-nogui
  # a print to a real queue: the test starts a CUPS daemon of its own on a
  # private socket (as root), whose queue passes the job through gziptoany
  cups-daemon cups-client cups-core-drivers
  # the Debian packages built from debian/, twice, and compared (the second
  # build a year later, in a Japanese locale made from the test list's
  # locales)
  debhelper diffoscope-minimal faketime
)
case "$purpose" in
  run) packages=("${run[@]}") ;;
  test) packages=("${run[@]}" "${test[@]}") ;;
  ci) packages=("${run[@]}" "${test[@]}" "${ci[@]}") ;;
  *) echo "usage: $0 [run|test|ci]" >&2; exit 2 ;;
esac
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
for p in "${missing[@]}"; do
  case "$p" in
    *:*) dpkg --print-foreign-architectures | grep -qx "${p##*:}" ||
      $sudo dpkg --add-architecture "${p##*:}" ;;
  esac
done
echo "Installing: ${missing[*]}" >&2
# Another apt run (a check installing the package) is waited for, not failed.
apt=(apt-get -o DPkg::Lock::Timeout=600)
$sudo "${apt[@]}" update -qq
DEBIAN_FRONTEND=noninteractive $sudo "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
