#!/usr/bin/env bash
# Configures and builds Kavrel in build/ (Release), with CI set warnings are
# errors.
#   scripts/build.sh           the programs, the tests and the benchmarks
#   scripts/build.sh programs  kavrel and kavrel-calc only
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-all}" = programs ]; then
  cmake --preset release -DKAVREL_BUILD_TESTS=OFF -DKAVREL_BUILD_BENCH=OFF >/dev/null
  cmake --build build -j "$(nproc)" --target kavrel kavrel-calc
else
  cmake --preset release -DKAVREL_BUILD_TESTS=ON -DKAVREL_BUILD_BENCH=ON >/dev/null
  cmake --build build -j "$(nproc)"
fi
