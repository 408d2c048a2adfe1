#!/usr/bin/env bash
# Installs what testing needs, builds everything and runs the test suite:
# every unit, widget and end-to-end test. The long checks (the soak, labelled
# soak, and the package, labelled package) are left to CI; arguments go to
# ctest (e.g. -L soak runs the soak).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
scripts/build.sh
if [ $# -eq 0 ]; then
  set -- -LE 'soak|package'
fi
ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"
