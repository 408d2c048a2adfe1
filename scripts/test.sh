#!/usr/bin/env bash
# Installs what testing needs, builds everything and runs the test suite:
# every unit, widget and end-to-end test (the test preset release). The long
# checks (the soak, labelled soak, and the package, labelled package) are
# left to CI; arguments choose among all tests instead (the test preset all:
# -L soak runs the soak, -R NAME one test).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
scripts/build.sh
if [ $# -eq 0 ]; then
  ctest --preset release -j "$(nproc)"
else
  ctest --preset all -j "$(nproc)" "$@"
fi
