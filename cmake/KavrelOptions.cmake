# Compiler settings shared by every target of the project.
# The computation depends on exact IEEE rounding: never contract a*b+c
# into a fused multiply-add and never allow value-changing optimisations.
add_library(kavrel_options INTERFACE)
target_compile_options(kavrel_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
  -Wnon-virtual-dtor -Woverloaded-virtual
  -ffp-contract=off -fno-fast-math)
# 64-bit file offsets and sizes on 32-bit targets too (as on 64-bit ones,
# where this changes nothing): files over 2 GiB are stat'ed, read and
# replaced like the others.
target_compile_definitions(kavrel_options INTERFACE _FILE_OFFSET_BITS=64)
# 32-bit x86 (i386): doubles in SSE2 registers, as on x86-64. In the x87
# unit's registers they would carry extended precision and round twice (g++
# has no standard excess precision for C++ there); long double stays the
# x87 unit's extended format.
if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86_64|AMD64)$")
  target_compile_options(kavrel_options INTERFACE -msse2 -mfpmath=sse)
endif()
# Debian's hardening for the built programs: checked buffer functions (they
# need the optimiser, so not in Debug builds), a stack protector, and
# relocations made read-only at start. The sanitizer and fuzzing builds keep
# their own instrumentation instead.
if(NOT (KAVREL_SANITIZE OR KAVREL_FUZZ OR KAVREL_LEAK_CHECK OR KAVREL_COVERAGE))
  target_compile_options(kavrel_options INTERFACE
    $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2> -fstack-protector-strong)
  target_link_options(kavrel_options INTERFACE -Wl,-z,relro,-z,now)
endif()
if(KAVREL_WERROR)
  target_compile_options(kavrel_options INTERFACE -Werror)
endif()
if(KAVREL_PORTABLE_EXTENDED)
  target_compile_definitions(kavrel_options INTERFACE KAVREL_PORTABLE_EXTENDED=1)
endif()
if(KAVREL_PORTABLE_UINT128)
  target_compile_definitions(kavrel_options INTERFACE KAVREL_PORTABLE_UINT128=1)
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
  # Set for g++ and clang++ alike (g++ alone defines __SANITIZE_ADDRESS__).
  target_compile_definitions(kavrel_options INTERFACE KAVREL_SANITIZE=1)
endif()
# gcov's counters, unoptimised so that each source branch stays a branch;
# the report is the target coverage_report (tests/CMakeLists.txt).
if(KAVREL_COVERAGE)
  target_compile_options(kavrel_options INTERFACE --coverage -O0)
  target_link_options(kavrel_options INTERFACE --coverage)
endif()

# kavrel_offer_headers(TARGET [PRIVATE]) — makes the headers of the calling
# folder (its *.h, not those of its subfolders) reachable as
# "<folder>/<name>.h" to TARGET and, unless PRIVATE, to whatever links it.
# Nothing else of the tree is on the include path: a folder can include only
# the folders it links, so the layering is checked by every build.
function(kavrel_offer_headers target)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${folder})
  foreach(header ${headers})
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
  endforeach()
  if(ARGV1 STREQUAL "PRIVATE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# kavrel_add_library(NAME SOURCES...) — a static library of the calling
# folder, offering that folder's headers.
function(kavrel_add_library name)
  add_library(${name} STATIC ${ARGN})
  target_link_libraries(${name} PUBLIC kavrel_options)
  kavrel_offer_headers(${name})
endfunction()
