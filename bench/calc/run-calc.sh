#!/usr/bin/env bash
# The terminal calculator as whole processes, against another build of it
# ("today": by default main, built here in the same run):
#   - an empty --batch: time (start-up) and peak resident memory;
#   - --batch on a million cases: time, peak memory, and the output compared
#     byte for byte with today's.
# Times come from hyperfine, ROUNDS rounds over both programs; printed are the
# medians and the ratio new / today as the median of the rounds' ratios, with
# their lowest and highest. Peak memory is /usr/bin/time's maximum resident
# set size, the median of as many runs.
#
# Usage: run-calc.sh CALC [TODAY] [ROUNDS]
#   TODAY  a kavrel-calc binary, or a git revision of this repository to
#          build (default main)
set -euo pipefail
calc=$1 today=${2:-main} rounds=${3:-5}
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

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# times RUNS [INPUT]: one line "new_ms today_ms ratio low high". Without an
# input, standard input is empty and no shell stands between (hyperfine -N).
times() {
  local runs=$1 input=${2:-} round
  local commands=("$calc --batch" "$today --batch") shell=(-N)
  if [ -n "$input" ]; then
    commands=("$calc --batch < $input > /dev/null" "$today --batch < $input > /dev/null")
    shell=()
  fi
  : >"$work/rounds"
  for round in $(seq "$rounds"); do
    hyperfine "${shell[@]}" --style none --warmup 3 --runs "$runs" \
      --export-json "$work/round.json" "${commands[@]}" >/dev/null 2>"$work/hyperfine.log" ||
      { cat "$work/hyperfine.log" >&2; exit 1; }
    python3 - "$work/round.json" >>"$work/rounds" <<'PY'
import json, statistics, sys
new, today = (statistics.median(r["times"]) for r in json.load(open(sys.argv[1]))["results"])
print(new * 1000, today * 1000, new / today)
PY
  done
  printf '%s %s %s %s %s\n' "$(cut -d' ' -f1 "$work/rounds" | median)" \
    "$(cut -d' ' -f2 "$work/rounds" | median)" "$(cut -d' ' -f3 "$work/rounds" | median)" \
    "$(cut -d' ' -f3 "$work/rounds" | sort -n | head -n1)" \
    "$(cut -d' ' -f3 "$work/rounds" | sort -n | tail -n1)"
}

# peak PROGRAM INPUT: the median peak resident set size in KiB.
peak() {
  local i
  for i in $(seq "$((rounds * 2 + 1))"); do
    /usr/bin/time -f %M "$1" --batch <"$2" 2>&1 >/dev/null
  done | median
}

read -r empty_new empty_today empty_ratio empty_low empty_high < <(times 100)
read -r full_new full_today full_ratio full_low full_high < <(times 5 "$work/cases.txt")
empty_peak_new=$(peak "$calc" /dev/null) empty_peak_today=$(peak "$today" /dev/null)
full_peak_new=$(peak "$calc" "$work/cases.txt") full_peak_today=$(peak "$today" "$work/cases.txt")

printf '%-30s %12s %12s %8s %15s\n' "" "new" "today" "ratio" "(lowest-highest)"
printf '%-30s %9.2f ms %9.2f ms %8.2f %7.2f-%.2f\n' \
  "empty --batch, time" "$empty_new" "$empty_today" "$empty_ratio" "$empty_low" "$empty_high" \
  "1,000,000 lines, time" "$full_new" "$full_today" "$full_ratio" "$full_low" "$full_high"
awk -v a="$empty_peak_new" -v b="$empty_peak_today" -v c="$full_peak_new" -v d="$full_peak_today" \
  'BEGIN { printf "%-30s %8d KiB %8d KiB %8.2f\n%-30s %8d KiB %8d KiB %8.2f\n",
           "empty --batch, peak memory", a, b, a / b, "1,000,000 lines, peak memory", c, d, c / d }'
echo "output on the million lines: $identical; $rounds rounds, medians"
[ "$identical" = identical ]
