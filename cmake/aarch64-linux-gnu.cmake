# 64-bit ARM (Debian's arm64) with g++-aarch64-linux-gnu, run under qemu-user.
set(KAVREL_CROSS_PROCESSOR aarch64)
set(KAVREL_CROSS_TRIPLET aarch64-linux-gnu)
set(KAVREL_CROSS_EMULATOR qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux-gnu.cmake)
