#!/usr/bin/env bash
# The calculator's formats for programs against its text output, as whole
# processes on a million cases of --batch:
#   - each of csv, tsv and json gives the same ten amounts on every line as
#     the text output (checked first);
#   - time: the median of each format's time and of its ratio to the text
#     output's, over ROUNDS rounds of hyperfine that run the two close
#     together, with the rounds' spread: the lowest, the middle half (the
#     quartiles by the nearest rank) and the highest.
# Everything runs on one processor (KAVREL_BENCH_CPU, by default the last).
#
# Usage: run-formats.sh CALC [ROUNDS]
set -euo pipefail
calc=$1 rounds=${2:-9}
pin=(taskset -c "${KAVREL_BENCH_CPU:-$(($(nproc) - 1))}")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$source_dir/bench/stats.sh"

awk 'BEGIN { srand(1); for (i = 0; i < 1000000; i++)
  printf "%d %d %d\n", int(rand() * 2), int(rand() * 11), 1 + int(rand() * 9999999) }' \
  >"$work/cases.txt"

"$calc" --batch <"$work/cases.txt" >"$work/text.out"
"$calc" --batch --format=csv <"$work/cases.txt" | tail -n +2 | cut -d, -f4-13 | tr , ' ' \
  >"$work/csv.out"
"$calc" --batch --format=tsv <"$work/cases.txt" | tail -n +2 | cut -f4-13 | tr '\t' ' ' \
  >"$work/tsv.out"
"$calc" --batch --format=json <"$work/cases.txt" | python3 -c '
import json, sys
keys = ["taxable_price", "basic_deduction", "taxable_estate", "spouse_share", "spouse_tax",
        "child_share", "child_tax", "total_tax", "spouse_reduction", "net_tax"]
for line in sys.stdin:
    row = json.loads(line)
    assert all(type(row[k]) is int for k in keys), line
    print(" ".join(str(row[k]) for k in keys))' >"$work/json.out"
answers=identical
for format in csv tsv json; do
  cmp -s "$work/text.out" "$work/$format.out" || { echo "$format: answers DIFFER"; answers=DIFFERENT; }
done

printf '%-8s %12s %12s %8s  %s\n' "" "format" "text" "ratio" "rounds: min [middle half] max"
for format in csv tsv json; do
  : >"$work/rounds"
  for _ in $(seq "$rounds"); do
    "${pin[@]}" hyperfine --style none --warmup 1 --runs 3 --export-json "$work/round.json" \
      "$calc --batch --format=$format < $work/cases.txt > /dev/null" \
      "$calc --batch < $work/cases.txt > /dev/null" >/dev/null 2>"$work/hyperfine.log" ||
      { cat "$work/hyperfine.log" >&2; exit 1; }
    python3 - "$work/round.json" >>"$work/rounds" <<'PY'
import json, statistics, sys
new, text = (statistics.median(r["times"]) for r in json.load(open(sys.argv[1]))["results"])
print(new * 1000, text * 1000, new / text)
PY
  done
  printf '%-8s %9.1f ms %9.1f ms %8.2f  %s\n' "$format" "$(cut -d' ' -f1 "$work/rounds" | median)" \
    "$(cut -d' ' -f2 "$work/rounds" | median)" "$(cut -d' ' -f3 "$work/rounds" | median)" \
    "$(cut -d' ' -f3 "$work/rounds" | spread)"
done
echo "answers on the million lines against the text output: $answers; $rounds rounds, medians"
[ "$answers" = identical ]
