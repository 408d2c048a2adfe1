# The computation of one case, bare and with its ten texts (tax_bench), and
# the sweep over every valid input on all cores (kavrel-sweep).
add_executable(tax_bench ${CMAKE_CURRENT_LIST_DIR}/tax_bench.cpp)
target_link_libraries(tax_bench PRIVATE kavrel_tax benchmark::benchmark kavrel_options)

find_package(Threads REQUIRED)
add_executable(kavrel-sweep ${CMAKE_CURRENT_LIST_DIR}/sweep/sweep.cpp)
target_link_libraries(kavrel-sweep PRIVATE kavrel_tax Threads::Threads kavrel_options)

# How far the machine itself lets work spread over its processors
# (kavrel-scaling-probe), and the sweep's parallel efficiency read against it:
#   cmake --build <build> --target bench_sweep_scaling
# (bench/sweep/run-scaling.sh SWEEP PROBE [ROUNDS] [THREADS] takes others.)
add_executable(kavrel-scaling-probe ${CMAKE_CURRENT_LIST_DIR}/sweep/scaling_probe.cpp)
target_link_libraries(kavrel-scaling-probe PRIVATE Threads::Threads kavrel_options)
add_custom_target(bench_sweep_scaling
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/sweep/run-scaling.sh $<TARGET_FILE:kavrel-sweep>
          $<TARGET_FILE:kavrel-scaling-probe>
  DEPENDS kavrel-sweep kavrel-scaling-probe
  USES_TERMINAL
  COMMENT "the sweep's parallel efficiency against the machine's")
