#!/usr/bin/env bash
# The first result after start, Kavrel against the floor of its toolkit: each
# program is started RUNS times in turn under an Xvfb of its own, a fresh
# process each round; the probe enters the case 1 2 100000 into Kavrel by
# keyboard and times, in both, the key press of the result command to the
# result panel on screen. Reported are the medians, their ratio (Kavrel /
# floor) and the spread of the ratios of the rounds (min [quartiles] max).
#
# Usage: run-result.sh PROBE FLOOR KAVREL [RUNS]
set -euo pipefail
probe=$1 floor=$2 kavrel=$3 runs=${4:-20}
# shellcheck source=bench/startup/common.sh
source "$(dirname "$0")/common.sh"

settle=500  # after the first frame: a person reaching for the keyboard
"$probe" $settle "$floor" >/dev/null
"$probe" $settle --case 1 2 100000 "$kavrel" >/dev/null
for _ in $(seq "$runs"); do
  for program in floor kavrel; do
    if [ $program = kavrel ]; then
      line=$("$probe" $settle --case 1 2 100000 "$kavrel")
    else
      line=$("$probe" $settle "$floor")
    fi
    case $line in *status=0) ;; *) echo "$program: $line" >&2; exit 1 ;; esac
    echo "$line" | sed -E 's/.*first_result_ms=([0-9.]+).*/\1/' >>"$work/$program.ms"
  done
done

floor_ms=$(median <"$work/floor.ms")
kavrel_ms=$(median <"$work/kavrel.ms")
printf '%-10s %18s\n' "" "first result (ms)"
printf '%-10s %18.2f\n' floor "$floor_ms" kavrel "$kavrel_ms"
awk -v a="$kavrel_ms" -v b="$floor_ms" 'BEGIN {printf "%-10s %18.2f\n", "ratio", a / b}'
echo "ratios of the rounds: $(ratios "$work/kavrel.ms" "$work/floor.ms" | spread)"
echo "($runs runs each, medians)"
