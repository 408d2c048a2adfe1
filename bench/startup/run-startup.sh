#!/usr/bin/env bash
# Start-up of Kavrel against the floor of its toolkit: each program is started
# RUNS times in turn under an Xvfb of its own; reported are the median time
# from start to the first painted frame and the median peak resident memory
# of each, and their ratios (Kavrel / floor).
#
# Usage: run-startup.sh PROBE FLOOR KAVREL [RUNS]
set -euo pipefail
probe=$1 floor=$2 kavrel=$3 runs=${4:-20}
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb

work=$(mktemp -d)
exec 3>"$work/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 2>/dev/null &
xvfb=$!
exec 3>&-
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

# One warm-up run of each, so that both start with the same cached files.
"$probe" 200 "$floor" >/dev/null
"$probe" 200 "$kavrel" >/dev/null
for i in $(seq "$runs"); do
  for program in floor kavrel; do
    path=$floor
    [ $program = kavrel ] && path=$kavrel
    line=$("$probe" 200 "$path")
    case $line in *status=0) ;; *) echo "$program: $line" >&2; exit 1 ;; esac
    echo "$line" | sed -E 's/first_frame_ms=([0-9.]+) peak_rss_kb=([0-9]+).*/\1 \2/' >>"$work/$program"
  done
done

median() { sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
ff_floor=$(cut -d' ' -f1 "$work/floor" | median)
ff_kavrel=$(cut -d' ' -f1 "$work/kavrel" | median)
rss_floor=$(cut -d' ' -f2 "$work/floor" | median)
rss_kavrel=$(cut -d' ' -f2 "$work/kavrel" | median)
printf '%-10s %18s %16s\n' "" "first frame (ms)" "peak RSS (KiB)"
printf '%-10s %18.1f %16.0f\n' floor "$ff_floor" "$rss_floor" kavrel "$ff_kavrel" "$rss_kavrel"
awk -v a="$ff_kavrel" -v b="$ff_floor" -v c="$rss_kavrel" -v d="$rss_floor" \
  'BEGIN {printf "%-10s %18.2f %16.2f\n", "ratio", a / b, c / d}'
echo "($runs runs each, medians)"
