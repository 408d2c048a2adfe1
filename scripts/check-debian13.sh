#!/usr/bin/env bash
# Debian 13 (trixie) as Debian 12: makes a fresh Debian 13 with debootstrap
# in a chroot, copies the working tree in and runs there, in turn:
# - the README's first command, scripts/run.sh (installs what building and
#   running need, builds the programs, starts Kavrel): with --version, then
#   without a display (its one line and status 1), then on Qt's offscreen
#   platform, where it must still run after 10 s;
# - the README's test command, scripts/test.sh (installs the test packages,
#   builds, runs the suite), with the print queue's CUPS daemon and the
#   headless spreadsheet installed too, so that no test skips for want of
#   a package;
# - the package from debian/ built as Debian builds packages (dpkg-buildpackage
#   -us -uc in a clean copy of the tree, its build dependencies installed by
#   apt-get build-dep, its fast suite run), then scripts/check-package.sh on
#   it there: lintian --pedantic and the contents, installed with apt, every
#   end-to-end scenario against the installed program, removed;
# and removes the chroot.
#   scripts/check-debian13.sh [--plain|--package] [CTEST ARGS...]
# --package builds and checks the package alone.
# --plain builds and tests only what needs no Qt (the computation, the case
# library, the checked writer, the CP932 conversion, kavrel-calc without its
# picture) and compares kavrel-calc --batch on a million random cases with
# the host's build/ (built first when missing), byte for byte: what CI runs.
# Other arguments go to ctest (scripts/test.sh's default: all but the soak
# and the package checks).
# The packages come from the mirror that this machine's apt sources name for
# its own release (KAVREL_MIRROR overrides it). Root only (debootstrap,
# chroot, mounts); the chroot lies under ${TMPDIR:-/var/tmp}.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-}
case "$mode" in
  --plain | --package) shift ;;
  *) mode=--whole ;;
esac
# The remaining arguments, quoted for the chroot's shell: nothing when none.
arguments=$(printf ' %q' "$@")
[ $# -gt 0 ] || arguments=""
[ "$(id -u)" -eq 0 ] || { echo "$0: run as root" >&2; exit 2; }
command -v debootstrap >/dev/null || KAVREL_EXTRA_PACKAGES=debootstrap scripts/install-deps.sh run

mirror=${KAVREL_MIRROR:-$(scripts/debian-mirror.sh || true)}
[ -n "$mirror" ] || { echo "$0: no Debian mirror in the apt sources; set KAVREL_MIRROR" >&2; exit 2; }

root=$(mktemp -d "${TMPDIR:-/var/tmp}/kavrel-debian13.XXXXXX")
chmod 755 "$root"  # its / for every user of the chroot
cleanup() {
  mountpoint -q "$root" && umount -R "$root"
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT

echo "== Debian 13 from $mirror in $root"
debootstrap --variant=minbase trixie "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
  { tail -n 20 "$root.debootstrap.log"; exit 1; }
rm -f "$root.debootstrap.log"
# The chroot's / a mount point of its own, so that the tests that mount a
# small file system in a mount namespace of their own can make it private.
mount --bind "$root" "$root"
mount --make-private "$root"
mount -t proc proc "$root/proc"
mount -t sysfs sys "$root/sys"
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
cp /etc/resolv.conf "$root/etc/resolv.conf"
copy_tree() {  # the working tree's files into the chroot's folder $1
  mkdir -p "$root/$1"
  git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -x -C "$root/$1"
}
copy_tree src
in_chroot() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    CI="${CI:-}" DEBIAN_FRONTEND=noninteractive bash -c "cd /src && $1"
}

if [ "$mode" != --plain ]; then
  if [ "$mode" = --whole ]; then
    echo "== the README's first command on Debian 13"
    in_chroot "scripts/run.sh --version" >"$root/run.log" 2>&1 || { tail -n 50 "$root/run.log"; exit 1; }
    grep -qx 'kavrel (Kavrel) [0-9.]*' <(tail -n 1 "$root/run.log") ||
      { tail -n 20 "$root/run.log"; echo "scripts/run.sh --version printed no version"; exit 1; }
    echo "scripts/run.sh --version: $(tail -n 1 "$root/run.log")"
    status=0
    in_chroot "scripts/run.sh" >/dev/null 2>"$root/no-display" || status=$?
    [ "$status" -eq 1 ] && [ "$(wc -l <"$root/no-display")" -eq 1 ] ||
      { cat "$root/no-display"; echo "kavrel without a display: status $status"; exit 1; }
    echo "without a display: $(cat "$root/no-display")"
    status=0
    in_chroot "QT_QPA_PLATFORM=offscreen timeout 10 scripts/run.sh" >"$root/run.log" 2>&1 || status=$?
    [ "$status" -eq 124 ] ||
      { tail -n 20 "$root/run.log"; echo "kavrel on the offscreen platform ended: status $status"; exit 1; }
    echo "on the offscreen platform: still running after 10 s"
    echo "== the README's test command on Debian 13"
    # What of CI's packages the suite's own tests use: a CUPS daemon for the
    # print queue, a headless spreadsheet for the CSV import.
    in_chroot "KAVREL_EXTRA_PACKAGES='cups-daemon cups-client cups-core-drivers \
      libreoffice-calc-nogui' scripts/test.sh$arguments"
  fi
  if [ ! -f debian/control ]; then
    echo "no debian/ in the tree: no package built"
    exit 0
  fi
  echo "== the package from debian/ on Debian 13"
  copy_tree package/kavrel
  in_chroot "apt-get update -qq && apt-get install -y -qq --no-install-recommends dpkg-dev \
    >/dev/null && apt-get build-dep -y -qq --no-install-recommends /package/kavrel >/dev/null"
  in_chroot "cd /package/kavrel && dpkg-buildpackage -us -uc -J$(nproc)" >"$root/package.log" 2>&1 ||
    { tail -n 100 "$root/package.log"; echo "dpkg-buildpackage failed on Debian 13"; exit 1; }
  ls -l "$root/package/"*.deb
  in_chroot "scripts/install-deps.sh test && scripts/check-package.sh /package"
  exit 0
fi

echo "== the plain libraries, their tests and kavrel-calc on Debian 13"
# What the plain build and its tests use of scripts/install-deps.sh's lists:
# the compiler and build tools, msgfmt and xgettext for the terminal texts,
# GoogleTest, every test's own session bus, the layering check's Python.
in_chroot "apt-get update -qq && apt-get install -y -qq --no-install-recommends \
  g++ cmake make pkg-config gettext libgtest-dev dbus python3 >/dev/null"
in_chroot "g++ --version | head -n 1 && cmake -S . -B build -DCMAKE_BUILD_TYPE=Release \
  -DKAVREL_WITH_QT=OFF -DKAVREL_BUILD_BENCH=OFF >/dev/null && cmake --build build -j $(nproc) && \
  ctest --test-dir build -j $(nproc) --output-on-failure$arguments"

echo "== kavrel-calc --batch on a million cases, Debian 13 against this machine"
[ -x build/bin/kavrel-calc ] || scripts/build.sh programs
awk 'BEGIN {
  srand(13)
  for (i = 0; i < 1000000; i++)
    printf "%d %d %d\n", int(rand() * 2), int(rand() * 11), 1 + int(rand() * 9999999)
}' >"$root/src/cases"
build/bin/kavrel-calc --batch <"$root/src/cases" >"$root/src/host"
in_chroot "build/bin/kavrel-calc --batch <cases >debian13"
if cmp -s "$root/src/host" "$root/src/debian13"; then
  echo "Debian 13 and this machine's answers: identical, $(wc -l <"$root/src/host") lines"
else
  echo "Debian 13 and this machine's answers DIFFER"
  exit 1
fi
