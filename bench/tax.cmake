# The computation of one case, bare and with its ten texts (tax_bench), and
# the sweep over every valid input on all cores (kavrel-sweep).
add_executable(tax_bench ${CMAKE_CURRENT_LIST_DIR}/tax_bench.cpp)
target_link_libraries(tax_bench PRIVATE kavrel_tax benchmark::benchmark kavrel_options)

find_package(Threads REQUIRED)
add_executable(kavrel-sweep ${CMAKE_CURRENT_LIST_DIR}/sweep.cpp)
target_link_libraries(kavrel-sweep PRIVATE kavrel_tax Threads::Threads kavrel_options)
