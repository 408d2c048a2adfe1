# The command line: --help, -h and --version print and exit 0, and wrong
# usage exits 2 with a message, all before any window or Qt application
# exists (they run without a display here); a case file given as an
# argument opens at start as Open opens it: its name in the caption, the
# same table and graph as kavrel-calc draws for the case, Exit without a
# question; a file that cannot be found is told as Open tells it.
source "$(dirname "$0")/lib.sh" "$1"

# No display: a Qt application could not even start.
without_display() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$KAVREL" "$@"; }
for option in --help -h; do
  without_display "$option" >"$E2E_TMP/out" 2>"$E2E_TMP/err"
  check "$option exits 0" "$?" -eq 0
  check "$option prints the usage" "$(head -n 1 "$E2E_TMP/out")" = "Usage: kavrel [OPTION]... [--] [FILE]"
  check "$option prints nothing on stderr" ! -s "$E2E_TMP/err"
done
without_display --version >"$E2E_TMP/out" 2>"$E2E_TMP/err"
check "--version exits 0" "$?" -eq 0
check "--version prints the version" "$(cat "$E2E_TMP/out")" = "kavrel (Kavrel) 0.2"

usage_error() {
  local want=$1
  shift
  without_display "$@" >"$E2E_TMP/out" 2>"$E2E_TMP/err"
  check "kavrel $* exits 2" "$?" -eq 2
  check "kavrel $* prints nothing on stdout" ! -s "$E2E_TMP/out"
  check "kavrel $* says: $want" "$(head -n 1 "$E2E_TMP/err")" = "kavrel: $want"
  check "kavrel $* points to --help" "$(sed -n 2p "$E2E_TMP/err")" = "Try 'kavrel --help'."
}
usage_error "one case file at most; got 2" a.tax b.tax
usage_error "unknown option --open" --open a.tax
# An echoed argument reaches the terminal with its control bytes escaped.
usage_error 'unknown option --x\x1B[31m' $'--x\e[31m'

start_x

# A case file on the command line.
case_file="$E2E_TMP/Case1.tax"
printf '1\n2\n100000\n' >"$case_file"
start_kavrel "$case_file"
main=$(wait_window "相続税額: Case1.tax")
wait_case_drawn "$main" 1 2 100000
# Opened, not changed: Exit asks nothing.
keys "$main" alt+f x
wait_exit
check "exit status 0 after the opened case" "$KAVREL_STATUS" -eq 0

# A file that is not there: the message of Open, the case untitled.
missing="$E2E_TMP/missing.tax"
start_kavrel -- "$missing"
box=$(wait_window "ﾌｧｲﾙ:ｵｰﾌﾟﾝ")
main=$(wait_window "相続税額: \[無題\]")
keys "$box" Return
wait_window_gone "ﾌｧｲﾙ:ｵｰﾌﾟﾝ"
check "the case stays untitled" "$(window_name "$main")" = "相続税額: [無題]"
keys "$main" alt+f x
wait_exit
check "exit status 0 after the message" "$KAVREL_STATUS" -eq 0
pass
