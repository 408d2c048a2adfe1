# The result command and a full repaint of the main window's drawing area.
add_executable(display_bench ${CMAKE_CURRENT_LIST_DIR}/display_bench.cpp)
target_link_libraries(display_bench PRIVATE kavrel_app benchmark::benchmark kavrel_options)
