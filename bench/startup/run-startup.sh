#!/usr/bin/env bash
# Start-up of Kavrel against the floor of its toolkit: each program is started
# RUNS times in turn under an Xvfb of its own; reported are the median time
# from start to the first painted frame and the median peak resident memory
# of each, their ratios (Kavrel / floor), and the spread of the ratios of
# the rounds (min [quartiles] max).
#
# Usage: run-startup.sh PROBE FLOOR KAVREL [RUNS]
set -euo pipefail
probe=$1 floor=$2 kavrel=$3 runs=${4:-20}
# shellcheck source=bench/startup/common.sh
source "$(dirname "$0")/common.sh"

# One warm-up run of each, so that both start with the same cached files.
"$probe" 200 "$floor" >/dev/null
"$probe" 200 "$kavrel" >/dev/null
for _ in $(seq "$runs"); do
  for program in floor kavrel; do
    path=$floor
    [ $program = kavrel ] && path=$kavrel
    line=$("$probe" 200 "$path")
    case $line in *status=0) ;; *) echo "$program: $line" >&2; exit 1 ;; esac
    echo "$line" | sed -E 's/first_frame_ms=([0-9.]+) .*/\1/' >>"$work/$program.ms"
    echo "$line" | sed -E 's/.*peak_rss_kb=([0-9]+).*/\1/' >>"$work/$program.kb"
  done
done

ff_floor=$(median <"$work/floor.ms")
ff_kavrel=$(median <"$work/kavrel.ms")
rss_floor=$(median <"$work/floor.kb")
rss_kavrel=$(median <"$work/kavrel.kb")
printf '%-10s %18s %16s\n' "" "first frame (ms)" "peak RSS (KiB)"
printf '%-10s %18.1f %16.0f\n' floor "$ff_floor" "$rss_floor" kavrel "$ff_kavrel" "$rss_kavrel"
awk -v a="$ff_kavrel" -v b="$ff_floor" -v c="$rss_kavrel" -v d="$rss_floor" \
  'BEGIN {printf "%-10s %18.2f %16.2f\n", "ratio", a / b, c / d}'
echo "ratios of the rounds, time: $(ratios "$work/kavrel.ms" "$work/floor.ms" | spread)"
echo "ratios of the rounds, memory: $(ratios "$work/kavrel.kb" "$work/floor.kb" | spread)"
echo "($runs runs each, medians)"
