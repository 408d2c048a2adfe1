# 32-bit x86 (Debian's i386) with g++-i686-linux-gnu; its programs run on
# the amd64 host itself (doubles in SSE2 registers: cmake/KavrelOptions.cmake).
set(KAVREL_CROSS_PROCESSOR i686)
set(KAVREL_CROSS_TRIPLET i686-linux-gnu)
set(KAVREL_CROSS_EMULATOR "")
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux-gnu.cmake)
