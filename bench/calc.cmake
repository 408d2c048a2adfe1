# The terminal calculator as whole processes against main built in the same
# run: an empty --batch and a million lines, time and peak memory.
#   cmake --build <build> --target bench_calc
# (bench/calc/run-calc.sh CALC [TODAY] [ROUNDS] takes another baseline.)
add_custom_target(bench_calc
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/calc/run-calc.sh $<TARGET_FILE:kavrel-calc>
  DEPENDS kavrel-calc
  USES_TERMINAL
  COMMENT "kavrel-calc against main")
# The formats for programs (csv, tsv, json) against the text output on a
# million lines: the same answers, and time.
#   cmake --build <build> --target bench_calc_formats
add_custom_target(bench_calc_formats
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/calc/run-formats.sh $<TARGET_FILE:kavrel-calc>
  DEPENDS kavrel-calc
  USES_TERMINAL
  COMMENT "kavrel-calc's formats against its text output")
