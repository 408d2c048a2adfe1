# Start-up and the first result against the floor of the toolkit, measured on
# whole processes under Xvfb:
#   cmake --build <build> --target bench_startup   time to the first painted
#                                                   frame and peak memory
#   cmake --build <build> --target bench_result    key press of the result
#                                                   command to its pixels
find_package(X11 COMPONENTS Xdamage XTest)
if(X11_FOUND AND X11_Xdamage_FOUND AND X11_XTest_FOUND)
  add_library(kavrel_probe_session STATIC ${CMAKE_CURRENT_LIST_DIR}/startup/ProbeSession.cpp)
  target_link_libraries(kavrel_probe_session PUBLIC X11::X11 X11::Xdamage kavrel_options)
  add_executable(kavrel-startup-floor ${CMAKE_CURRENT_LIST_DIR}/startup/StartupFloor.cpp)
  target_link_libraries(kavrel-startup-floor PRIVATE Qt6::Widgets kavrel_options)
  # The drawing area's size only: a header of constants, nothing linked.
  target_include_directories(kavrel-startup-floor
    PRIVATE $<TARGET_PROPERTY:kavrel_display,INTERFACE_INCLUDE_DIRECTORIES>)
  add_executable(kavrel-startup-probe ${CMAKE_CURRENT_LIST_DIR}/startup/StartupProbe.cpp)
  target_link_libraries(kavrel-startup-probe PRIVATE kavrel_probe_session)
  add_executable(kavrel-result-probe ${CMAKE_CURRENT_LIST_DIR}/startup/ResultProbe.cpp)
  target_link_libraries(kavrel-result-probe PRIVATE kavrel_probe_session X11::Xtst)
  # A target that runs SCRIPT with PROBE, the floor and kavrel.
  function(kavrel_floor_bench target script probe comment)
    add_custom_target(${target}
      COMMAND bash ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/startup/${script}
              $<TARGET_FILE:${probe}> $<TARGET_FILE:kavrel-startup-floor> $<TARGET_FILE:kavrel>
      DEPENDS ${probe} kavrel-startup-floor kavrel
      USES_TERMINAL
      COMMENT "${comment}")
  endfunction()
  kavrel_floor_bench(bench_startup run-startup.sh kavrel-startup-probe
                     "Start-up of kavrel against the toolkit's floor")
  kavrel_floor_bench(bench_result run-result.sh kavrel-result-probe
                     "The first result of kavrel against the toolkit's floor")
else()
  message(STATUS "Start-up benchmarks off: X11 with the DAMAGE and XTEST extensions not found")
endif()
