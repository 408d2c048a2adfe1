#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer in build-fuzz/ and runs each
# for SECONDS (default 60) from its seed corpus in tests/fuzz/corpus/. New
# inputs go to a temporary folder; the seed corpus stays as committed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
cmake --preset fuzz >/dev/null
targets=(CaseTextFuzz CaseFileFuzz)
cmake --build --preset fuzz -j "$(nproc)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in "${targets[@]}"; do
  corpus="tests/fuzz/corpus/$target"
  mkdir -p "$work/$target"
  echo "== $target: ${seconds}s from $corpus"
  (cd "$work" && "$OLDPWD/build-fuzz/bin/$target" -max_total_time="$seconds" -max_len=4096 \
    -print_final_stats=1 "$work/$target" "$OLDPWD/$corpus" 2>&1 | tail -n 12)
done
