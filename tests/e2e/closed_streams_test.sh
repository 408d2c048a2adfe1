# Started with standard input, output or error closed (`kavrel case.tax
# 2>&-`), kavrel runs as it does otherwise: the window opens with the case,
# draws it, and Exit ends it with status 0. (The display connection would
# otherwise take the closed descriptor, and Qt's messages, made many here,
# would be written into it.)
source "$(dirname "$0")/lib.sh" "$1"

start_x
case_file="$E2E_TMP/Case1.tax"
printf '1\n2\n100000\n' >"$case_file"
for closing in "0<&-" "1>&-" "2>&-"; do
  # shellcheck disable=SC2294  # the redirection is the one under test
  eval 'QT_LOGGING_RULES="*.debug=true" "$KAVREL" "$case_file" \
    >"$E2E_TMP/kavrel.out" 2>"$E2E_TMP/kavrel.err" '"$closing"' &'
  # shellcheck disable=SC2034  # lib.sh's wait_exit reads it
  KAVREL_PID=$!
  main=$(wait_window "相続税額: Case1.tax")
  wait_case_drawn "$main" 1 2 100000
  keys "$main" alt+f x
  wait_exit
  check "exit status 0 with $closing" "$KAVREL_STATUS" -eq 0
done
pass
