# Compiler settings shared by every target of the project.
# The computation depends on exact IEEE rounding: never contract a*b+c
# into a fused multiply-add and never allow value-changing optimisations.
add_library(kavrel_options INTERFACE)
target_compile_options(kavrel_options INTERFACE
  -Wall -Wextra -Wpedantic -ffp-contract=off -fno-fast-math)
if(KAVREL_WERROR)
  target_compile_options(kavrel_options INTERFACE -Werror)
endif()
if(KAVREL_FUZZ)
  target_compile_options(kavrel_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(kavrel_options INTERFACE -fsanitize=address,undefined)
endif()
if(KAVREL_LEAK_CHECK)
  target_compile_options(kavrel_options INTERFACE -fsanitize=leak -fno-omit-frame-pointer)
  target_link_options(kavrel_options INTERFACE -fsanitize=leak)
  target_compile_definitions(kavrel_options INTERFACE KAVREL_LEAK_CHECK=1)
endif()
if(KAVREL_SANITIZE)
  target_compile_options(kavrel_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(kavrel_options INTERFACE -fsanitize=address,undefined)
endif()

# kavrel_add_library(NAME SOURCES...) — a static library of this project.
function(kavrel_add_library name)
  add_library(${name} STATIC ${ARGN})
  target_link_libraries(${name} PUBLIC kavrel_options)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()
