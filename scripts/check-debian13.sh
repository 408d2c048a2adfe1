#!/usr/bin/env bash
# Debian 13 (trixie) as Debian 12: makes a fresh Debian 13 with debootstrap
# in a chroot, copies the working tree in and runs the README's test command
# there (scripts/test.sh: installs the packages, builds, runs the suite), then
# builds the package from debian/ as Debian builds packages (dpkg-buildpackage
# -us -uc in a clean copy of the tree, its build dependencies installed by
# apt-get build-dep), and removes the chroot.
#   scripts/check-debian13.sh [--plain|--package] [CTEST ARGS...]
# --package builds the package alone.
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
[ "$(id -u)" -eq 0 ] || { echo "$0: run as root" >&2; exit 2; }
command -v debootstrap >/dev/null || KAVREL_EXTRA_PACKAGES=debootstrap scripts/install-deps.sh run

mirror=${KAVREL_MIRROR:-$(scripts/debian-mirror.sh || true)}
[ -n "$mirror" ] || { echo "$0: no Debian mirror in the apt sources; set KAVREL_MIRROR" >&2; exit 2; }

root=$(mktemp -d "${TMPDIR:-/var/tmp}/kavrel-debian13.XXXXXX")
chmod 755 "$root"  # its / for every user of the chroot
cleanup() {
  for mount in dev sys proc; do
    mountpoint -q "$root/$mount" && umount -R "$root/$mount"
  done
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT

echo "== Debian 13 from $mirror in $root"
debootstrap --variant=minbase trixie "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
  { tail -n 20 "$root.debootstrap.log"; exit 1; }
rm -f "$root.debootstrap.log"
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
  [ "$mode" = --package ] || in_chroot "scripts/test.sh $(printf '%q ' "$@")"
  if [ ! -f debian/control ]; then
    echo "no debian/ in the tree: no package built"
    exit 0
  fi
  echo "== the package from debian/ on Debian 13"
  copy_tree package/kavrel
  in_chroot "apt-get update -qq && apt-get install -y -qq --no-install-recommends dpkg-dev \
    >/dev/null && apt-get build-dep -y -qq --no-install-recommends /package/kavrel >/dev/null"
  in_chroot "cd /package/kavrel && dpkg-buildpackage -us -uc -J$(nproc)"
  ls -l "$root/package/"*.deb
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
  ctest --test-dir build -j $(nproc) --output-on-failure $(printf '%q ' "$@")"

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
