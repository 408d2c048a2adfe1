# The statistics of the whole-process benchmarks' rounds, shared by their
# scripts. Source it; it defines functions only.

# The median of the numbers on standard input, one a line.
median() { sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }

# The spread of the numbers on standard input: "min [q1-q3] max" (quartiles
# by the nearest rank).
spread() {
  sort -n | awk '{v[NR]=$1} END {
    q1 = v[int((NR + 3) / 4)]; q3 = v[int((3 * NR + 3) / 4)]
    printf "%.2f [%.2f-%.2f] %.2f", v[1], q1, q3, v[NR] }'
}

# Ratios line by line of two files of numbers (A / B).
ratios() { paste "$1" "$2" | awk '{printf "%.4f\n", $1 / $2}'; }
