# Toolchain for 64-bit ARM Linux with Debian's cross compiler
# (g++-aarch64-linux-gnu); programs and tests run under qemu-user, which
# takes the target's C and C++ libraries from the cross toolchain's folder
# and, beyond them, from the host's multiarch folders (libc6:arm64's gconv
# modules for the CP932 conversion).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# KAVREL_TEST_EMULATOR tells the tests that they run under an emulator,
# which cannot follow a fork: tests that need a child process skip.
set(CMAKE_CROSSCOMPILING_EMULATOR env KAVREL_TEST_EMULATOR=qemu-aarch64
    qemu-aarch64 -L /usr/aarch64-linux-gnu)
