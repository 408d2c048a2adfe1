# Start-up against the floor of the toolkit: time to the first painted frame
# and peak resident memory, measured on whole processes under Xvfb.
#   cmake --build <build> --target bench_startup
find_package(X11 COMPONENTS Xdamage)
if(X11_FOUND AND X11_Xdamage_FOUND)
  add_executable(kavrel-startup-floor ${CMAKE_CURRENT_LIST_DIR}/startup/StartupFloor.cpp)
  target_link_libraries(kavrel-startup-floor PRIVATE Qt6::Widgets kavrel_options)
  # The drawing area's size only: a header of constants, nothing linked.
  target_include_directories(kavrel-startup-floor
    PRIVATE $<TARGET_PROPERTY:kavrel_display,INTERFACE_INCLUDE_DIRECTORIES>)
  add_executable(kavrel-startup-probe ${CMAKE_CURRENT_LIST_DIR}/startup/StartupProbe.cpp)
  target_link_libraries(kavrel-startup-probe PRIVATE X11::X11 X11::Xdamage kavrel_options)
  add_custom_target(bench_startup
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/startup/run-startup.sh
            $<TARGET_FILE:kavrel-startup-probe> $<TARGET_FILE:kavrel-startup-floor>
            $<TARGET_FILE:kavrel>
    DEPENDS kavrel-startup-probe kavrel-startup-floor kavrel
    USES_TERMINAL
    COMMENT "Start-up of kavrel against the toolkit's floor")
else()
  message(STATUS "Start-up benchmark off: X11 with the DAMAGE extension not found")
endif()
