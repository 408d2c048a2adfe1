# Shared by the whole-process benchmarks of this folder: an Xvfb of their
# own and the statistics of their rounds. Source it; it sets DISPLAY and
# XDG_RUNTIME_DIR and leaves a scratch folder in $work, removed at exit.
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

# The median of the numbers on standard input, one a line.
median() { sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }

# The spread of the numbers on standard input: "min q1-q3 max" (quartiles
# by the nearest rank).
spread() {
  sort -n | awk '{v[NR]=$1} END {
    q1 = v[int((NR + 3) / 4)]; q3 = v[int((3 * NR + 3) / 4)]
    printf "%.2f [%.2f-%.2f] %.2f", v[1], q1, q3, v[NR] }'
}

# Ratios line by line of two files of numbers (A / B).
ratios() { paste "$1" "$2" | awk '{printf "%.4f\n", $1 / $2}'; }
