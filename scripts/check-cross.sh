#!/usr/bin/env bash
# The same digits on another processor, with Debian's cross compilers and
# Debian's packages of that architecture installed beside the host's
# (multiarch):
#   scripts/check-cross.sh [ARCH] [--whole]
# ARCH is arm64 (the default), armhf or i386. Builds what needs no Qt (the
# computation, the case library, the checked writer, the CP932 conversion and
# kavrel-calc without its picture) for ARCH in build-ARCH/, runs their unit
# tests there (under qemu-user; i386 programs run on the amd64 host itself),
# and compares kavrel-calc --batch on a million random cases with the native
# program's answers, byte for byte. arm64 and armhf compute in the portable
# extended format; i386 in the x87 unit, as amd64.
# --whole (armhf and i386) first builds the whole program with Debian's Qt
# for ARCH in build-ARCH-whole/: for i386 it then runs the test suite there
# as scripts/test.sh does (natively, less the package checks) and
# kavrel-sweep --both --digest over every valid input, whose digest must be
# the native sweep's; for armhf, whose programs run only under the
# emulator, the build alone.
# Installs what it needs; the native kavrel-calc comes from build/ (built
# first when missing). Uses sudo when not root.
set -euo pipefail
cd "$(dirname "$0")/.."

arch=${1:-arm64}
whole=false
[ "${2:-}" = --whole ] && whole=true
case "$arch" in
  arm64) triplet=aarch64-linux-gnu emulator=qemu-aarch64 ;;
  armhf) triplet=arm-linux-gnueabihf emulator=qemu-arm ;;
  i386) triplet=i686-linux-gnu emulator="" ;;
  *) echo "usage: $0 [arm64|armhf|i386] [--whole]" >&2; exit 2 ;;
esac
toolchain=$PWD/cmake/$triplet.cmake
jobs=$(nproc)

# The cross compiler, the target's C library (its gconv modules convert
# CP932) and GoogleTest; for the whole program Qt and what the benchmarks
# and the start-up probes link.
packages="g++-$triplet libc6:$arch libgtest-dev:$arch ${emulator:+qemu-user}"
if $whole; then
  packages+=" qt6-base-dev:$arch libxcb1-dev:$arch libgl-dev:$arch"
  [ "$arch" = i386 ] && packages+=" libbenchmark-dev:i386 libx11-dev:i386 libxdamage-dev:i386
    libxtst-dev:i386"
fi
KAVREL_EXTRA_PACKAGES="$packages" scripts/install-deps.sh test

run() {  # a program of the target
  if [ -n "$emulator" ]; then "$emulator" -E "LD_LIBRARY_PATH=/usr/$triplet/lib" "$@"; else "$@"; fi
}

if $whole; then
  echo "== the whole program for $arch"
  cmake -S . -B "build-$arch-whole" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DKAVREL_BUILD_BENCH="$([ "$arch" = i386 ] && echo ON || echo OFF)" \
    >/dev/null
  cmake --build "build-$arch-whole" -j "$jobs"
  if [ "$arch" = i386 ]; then
    echo "== the test suite on i386"
    ctest --test-dir "build-$arch-whole" --output-on-failure -j "$jobs" -LE 'soak|package'
    echo "== kavrel-sweep --both --digest on i386, --digest here"
    [ -x build/bin/kavrel-sweep ] || scripts/build.sh
    sweeps=$(mktemp -d)
    "build-$arch-whole/bin/kavrel-sweep" --both --digest | tee "$sweeps/i386"
    build/bin/kavrel-sweep --digest | tee "$sweeps/native"
    if [ "$(grep '^digest' "$sweeps/i386")" != "$(grep '^digest' "$sweeps/native")" ]; then
      echo "i386 and native sweeps DIFFER"
      exit 1
    fi
    echo "i386 and native sweeps: identical digests of every valid case"
    rm -rf "$sweeps"
  fi
fi

echo "== the plain libraries, their tests and kavrel-calc for $arch"
cmake -S . -B "build-$arch" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DKAVREL_WITH_QT=OFF -DKAVREL_BUILD_BENCH=OFF >/dev/null
cmake --build "build-$arch" -j "$jobs"
# Under qemu-user a 32-bit program lists ext4 folders with the 64-bit
# offsets cut short, so that a listing that removes entries as it goes can
# skip some; tmpfs's offsets fit. The tests' folders go there for armhf, in
# a folder open to every user as /tmp is (tests drop to other users).
tests_tmp=${TMPDIR:-/tmp}
if [ "$arch" = armhf ]; then
  tests_tmp=$(mktemp -d /dev/shm/kavrel-armhf.XXXXXX)
  chmod 1777 "$tests_tmp"
fi
TMPDIR=$tests_tmp ctest --test-dir "build-$arch" -j "$jobs" --output-on-failure
[ "$arch" != armhf ] || rm -rf "$tests_tmp"

echo "== kavrel-calc --batch on a million cases, $arch against native"
[ -x build/bin/kavrel-calc ] || scripts/build.sh programs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Every field varies over its whole range, with a few cases at the ends.
awk 'BEGIN {
  srand(16)
  print "1 10 1"; print "0 0 9999999"; print "1 1 9999999"; print "0 10 9999999"
  for (i = 0; i < 1000000; i++)
    printf "%d %d %d\n", int(rand() * 2), int(rand() * 11), 1 + int(rand() * 9999999)
}' >"$work/cases"
build/bin/kavrel-calc --batch <"$work/cases" >"$work/native"
run "build-$arch/bin/kavrel-calc" --batch <"$work/cases" >"$work/$arch"
lines=$(wc -l <"$work/native")
if cmp -s "$work/native" "$work/$arch"; then
  echo "$arch and native answers: identical, $lines lines"
else
  echo "$arch and native answers DIFFER:"
  diff <(paste -d '|' "$work/cases" "$work/native") <(paste -d '|' "$work/cases" "$work/$arch") |
    head -n 20
  exit 1
fi
