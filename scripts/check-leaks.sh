#!/usr/bin/env bash
# The soak test under the stand-alone leak sanitizer: one window through
# 10,000 rounds of input, result, graph, save and open, in build-lsan/. The
# leak sanitizer fails the run on any leak at exit; without the address
# sanitizer's quarantine the test's check of the resident memory holds too.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-lsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVREL_LEAK_CHECK=ON \
  -DKAVREL_BUILD_BENCH=OFF >/dev/null
cmake --build build-lsan -j "$(nproc)" --target soak_test
export LSAN_OPTIONS="exitcode=23"
export KAVREL_SOAK_ROUNDS="${KAVREL_SOAK_ROUNDS:-10000}"
ctest --test-dir build-lsan --output-on-failure -R '^Soak\.' "$@"
