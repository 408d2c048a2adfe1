#!/usr/bin/env bash
# The soak test under the stand-alone leak sanitizer: one window through
# 10,000 rounds of input, result, graph, save and open, in build-lsan/. The
# leak sanitizer fails the run on any leak at exit.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset lsan >/dev/null
cmake --build --preset lsan -j "$(nproc)"
export LSAN_OPTIONS="exitcode=23"
export KAVREL_SOAK_ROUNDS="${KAVREL_SOAK_ROUNDS:-10000}"
ctest --preset lsan "$@"
