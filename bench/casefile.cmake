# Saving and opening a case file on the real file system.
add_executable(casefile_bench ${CMAKE_CURRENT_LIST_DIR}/casefile_bench.cpp)
target_link_libraries(casefile_bench PRIVATE kavrel_case benchmark::benchmark kavrel_options)
