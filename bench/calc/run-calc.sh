#!/usr/bin/env bash
# The terminal calculator as whole processes, against another build of it
# ("today": by default main, built here in the same run):
#   - an empty --batch: time (start-up) and peak resident memory;
#   - --batch on a million cases: time, peak memory, and the output compared
#     byte for byte with today's.
# Times come from hyperfine in ROUNDS short rounds over both programs, so
# that the two are measured close together however the machine's load
# drifts; printed are the medians and the ratio new / today as the median of
# the rounds' ratios, with their spread: the lowest, the middle half (the
# quartiles by the nearest rank) and the highest. Peak memory is
# /usr/bin/time's maximum resident set size, the median of as many runs.
#
# Everything runs on one processor (KAVREL_BENCH_CPU, by default the last),
# which keeps the two programs' times comparable on a shared machine.
#
# Usage: run-calc.sh CALC [TODAY] [ROUNDS]
#   TODAY  a kavrel-calc binary, or a git revision of this repository to
#          build (default main)
set -euo pipefail
calc=$1 today=${2:-main} rounds=${3:-15}
pin=(taskset -c "${KAVREL_BENCH_CPU:-$(($(nproc) - 1))}")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ ! -x "$today" ]; then
  echo "building kavrel-calc of $today ..." >&2
  mkdir "$work/today"
  git -C "$source_dir" archive "$today" | tar -x -C "$work/today"
  cmake -S "$work/today" -B "$work/today/build" -DCMAKE_BUILD_TYPE=Release \
    -DKAVREL_BUILD_TESTS=OFF -DKAVREL_BUILD_BENCH=OFF >"$work/build.log" 2>&1 &&
    cmake --build "$work/today/build" -j 4 --target kavrel-calc >>"$work/build.log" 2>&1 ||
    { cat "$work/build.log" >&2; exit 1; }
  today=$work/today/build/bin/kavrel-calc
fi

awk 'BEGIN { srand(1); for (i = 0; i < 1000000; i++)
  printf "%d %d %d\n", int(rand() * 2), int(rand() * 11), 1 + int(rand() * 9999999) }' \
  >"$work/cases.txt"
"$calc" --batch <"$work/cases.txt" >"$work/new.out"
"$today" --batch <"$work/cases.txt" >"$work/today.out"
if cmp -s "$work/new.out" "$work/today.out"; then
  identical="identical"
else
  identical="DIFFERENT"
fi

source "$source_dir/bench/stats.sh"

# times RUNS WARMUP [INPUT]: one line "new_ms today_ms ratio min [q1-q3] max".
# Without an input, standard input is empty and no shell stands between
# (hyperfine -N).
times() {
  local runs=$1 warmup=$2 input=${3:-}
  local commands=("$calc --batch" "$today --batch") shell=(-N)
  if [ -n "$input" ]; then
    commands=("$calc --batch < $input > /dev/null" "$today --batch < $input > /dev/null")
    shell=()
  fi
  : >"$work/rounds"
  for _ in $(seq "$rounds"); do
    "${pin[@]}" hyperfine "${shell[@]}" --style none --warmup "$warmup" --runs "$runs" \
      --export-json "$work/round.json" "${commands[@]}" >/dev/null 2>"$work/hyperfine.log" ||
      { cat "$work/hyperfine.log" >&2; exit 1; }
    python3 - "$work/round.json" >>"$work/rounds" <<'PY'
import json, statistics, sys
new, today = (statistics.median(r["times"]) for r in json.load(open(sys.argv[1]))["results"])
print(new * 1000, today * 1000, new / today)
PY
  done
  printf '%s %s %s ' "$(cut -d' ' -f1 "$work/rounds" | median)" \
    "$(cut -d' ' -f2 "$work/rounds" | median)" "$(cut -d' ' -f3 "$work/rounds" | median)"
  cut -d' ' -f3 "$work/rounds" | spread
  echo
}

# peak PROGRAM INPUT: the median peak resident set size in KiB.
peak() {
  for _ in $(seq "$rounds"); do
    "${pin[@]}" /usr/bin/time -f %M "$1" --batch <"$2" 2>&1 >/dev/null
  done | median
}

read -r empty_new empty_today empty_ratio empty_spread < <(times 50 3)
read -r full_new full_today full_ratio full_spread < <(times 2 1 "$work/cases.txt")
empty_peak_new=$(peak "$calc" /dev/null) empty_peak_today=$(peak "$today" /dev/null)
full_peak_new=$(peak "$calc" "$work/cases.txt") full_peak_today=$(peak "$today" "$work/cases.txt")

printf '%-30s %12s %12s %8s  %s\n' "" "new" "today" "ratio" "rounds: min [middle half] max"
printf '%-30s %9.2f ms %9.2f ms %8.2f  %s\n' \
  "empty --batch, time" "$empty_new" "$empty_today" "$empty_ratio" "$empty_spread" \
  "1,000,000 lines, time" "$full_new" "$full_today" "$full_ratio" "$full_spread"
awk -v a="$empty_peak_new" -v b="$empty_peak_today" -v c="$full_peak_new" -v d="$full_peak_today" \
  'BEGIN { printf "%-30s %8d KiB %8d KiB %8.2f\n%-30s %8d KiB %8d KiB %8.2f\n",
           "empty --batch, peak memory", a, b, a / b, "1,000,000 lines, peak memory", c, d, c / d }'
echo "output on the million lines: $identical; $rounds rounds, medians"
[ "$identical" = identical ]
