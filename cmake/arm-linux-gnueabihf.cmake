# 32-bit ARM with hardware floating point (Debian's armhf: ARMv7, VFPv3-D16,
# Thumb-2) with g++-arm-linux-gnueabihf, run under qemu-user.
set(KAVREL_CROSS_PROCESSOR armv7l)
set(KAVREL_CROSS_TRIPLET arm-linux-gnueabihf)
set(KAVREL_CROSS_EMULATOR qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux-gnu.cmake)
