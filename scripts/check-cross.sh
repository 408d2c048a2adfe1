#!/usr/bin/env bash
# The same digits on another processor: builds what needs no Qt (the
# computation, the case library, the checked writer, the CP932 conversion and
# kavrel-calc without its picture) for 64-bit ARM in build-arm64/, runs their
# unit tests there under qemu-user, and compares kavrel-calc --batch on a
# million random cases with the native program's answers, byte for byte.
# Installs what it needs: Debian's cross compiler and qemu-user, libc6:arm64
# through multiarch (its gconv modules convert CP932), and GoogleTest built
# from Debian's sources. The native kavrel-calc comes from build/ (built
# first when missing). Uses sudo when not root.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh ci

toolchain=$PWD/cmake/aarch64-linux-gnu.cmake
deps=$PWD/build-arm64/_deps
if [ ! -f "$deps/googletest/lib/cmake/GTest/GTestConfig.cmake" ]; then
  echo "== GoogleTest for arm64"
  cmake -S /usr/src/googletest -B "$deps/googletest-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$deps/googletest" >/dev/null
  cmake --build "$deps/googletest-build" -j "$(nproc)" >/dev/null
  cmake --install "$deps/googletest-build" >/dev/null
fi

echo "== the plain libraries, their tests and kavrel-calc for arm64"
cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DKAVREL_WITH_QT=OFF -DKAVREL_BUILD_BENCH=OFF \
  -DGTest_DIR="$deps/googletest/lib/cmake/GTest" >/dev/null
cmake --build build-arm64 -j "$(nproc)"
ctest --test-dir build-arm64 -j "$(nproc)" --output-on-failure

echo "== kavrel-calc --batch on a million cases, arm64 against native"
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
qemu-aarch64 -L /usr/aarch64-linux-gnu build-arm64/bin/kavrel-calc --batch <"$work/cases" \
  >"$work/arm64"
lines=$(wc -l <"$work/native")
if cmp -s "$work/native" "$work/arm64"; then
  echo "arm64 and native answers: identical, $lines lines"
else
  echo "arm64 and native answers DIFFER:"
  diff <(paste -d '|' "$work/cases" "$work/native") <(paste -d '|' "$work/cases" "$work/arm64") |
    head -n 20
  exit 1
fi
