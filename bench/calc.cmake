# The terminal calculator as whole processes against main built in the same
# run: an empty --batch and a million lines, time and peak memory.
#   cmake --build <build> --target bench_calc
# (bench/calc/run-calc.sh CALC [TODAY] [ROUNDS] takes another baseline.)
add_custom_target(bench_calc
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/calc/run-calc.sh $<TARGET_FILE:kavrel-calc>
  DEPENDS kavrel-calc
  USES_TERMINAL
  COMMENT "kavrel-calc against main")
