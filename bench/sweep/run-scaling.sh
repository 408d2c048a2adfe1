#!/usr/bin/env bash
# The sweep's parallel efficiency, read against what the machine itself
# gives. Each round takes, in turn:
#   - kavrel-sweep on one thread and on THREADS threads: the efficiency is
#     (cases/s on THREADS threads) / (THREADS x cases/s on one thread);
#   - kavrel-scaling-probe: the same ratio for busy work (independent chains
#     that fill a processor's units, as the sweep's batches do) and for
#     waiting work (one dependent chain), run by no program of ours.
# Printed are the medians over the rounds with their spread (the lowest, the
# middle half and the highest), and the sweep's efficiency over the busy
# work's, round by round: near 1 where the sweep loses nothing beyond what
# the processors lose on any such work.
#
# Usage: run-scaling.sh SWEEP PROBE [ROUNDS] [THREADS]
set -euo pipefail
sweep=$1 probe=$2 rounds=${3:-5} threads=${4:-$(nproc)}
source "$(dirname "$0")/../stats.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seconds() { sed -n 's/.* in \([0-9.]*\) s:.*/\1/p'; }
for round in $(seq "$rounds"); do
  one=$("$sweep" 1 | seconds)
  all=$("$sweep" "$threads" | seconds)
  awk -v a="$one" -v b="$all" -v n="$threads" 'BEGIN { printf "%.4f\n", a / (n * b) }' \
    >>"$work/sweep"
  "$probe" "$threads" >"$work/probe.out"
  sed -n 's/^busy .*efficiency \([0-9.]*\)$/\1/p' "$work/probe.out" >>"$work/busy"
  sed -n 's/^waiting .*efficiency \([0-9.]*\)$/\1/p' "$work/probe.out" >>"$work/waiting"
  echo "round $round: one thread $one s, $threads threads $all s; $(tr '\n' ' ' <"$work/probe.out")" \
    "(load $(cut -d' ' -f1 /proc/loadavg))" >&2
done

report() { printf '%-34s median %.2f, spread %s\n' "$1" "$(median <"$2")" "$(spread <"$2")"; }
report "sweep efficiency" "$work/sweep"
report "busy work efficiency (machine)" "$work/busy"
report "waiting work efficiency (machine)" "$work/waiting"
ratios "$work/sweep" "$work/busy" >"$work/relative"
report "sweep / busy work, round by round" "$work/relative"
