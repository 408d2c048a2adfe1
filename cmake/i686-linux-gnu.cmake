# 32-bit x86 (Debian's i386) with g++-i686-linux-gnu; its programs run on
# the amd64 host itself. Doubles are computed in SSE2 registers, as on
# amd64: in the x87 unit's registers they would carry extended precision
# (g++ has no standard excess precision for C++ there) and round twice;
# long double stays the x87 unit's extended format.
set(KAVREL_CROSS_PROCESSOR i686)
set(KAVREL_CROSS_TRIPLET i686-linux-gnu)
set(KAVREL_CROSS_EMULATOR "")
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux-gnu.cmake)
