# What the toolchain files for Debian's cross compilers share; each names
# the target and includes this:
#   KAVREL_CROSS_PROCESSOR  CMAKE_SYSTEM_PROCESSOR (aarch64, armv7l, i686)
#   KAVREL_CROSS_TRIPLET    the compiler's prefix (g++-<triplet>), whose
#                           folder /usr/<triplet> has its C and C++ libraries
#   KAVREL_CROSS_EMULATOR   qemu-user's program for the target, or empty
#                           where the host runs its programs (i386 on amd64)
# Qt and the other libraries come from Debian's packages of the target
# architecture installed beside the host's (multiarch: /usr/lib/<multiarch>,
# headers under /usr/include/<multiarch>); Qt's tools (moc) are the host's.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${KAVREL_CROSS_PROCESSOR})
set(CMAKE_C_COMPILER ${KAVREL_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${KAVREL_CROSS_TRIPLET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${KAVREL_CROSS_TRIPLET} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Qt's host tools and their CMake files, from the host's own Qt.
execute_process(COMMAND gcc -print-multiarch OUTPUT_VARIABLE kavrel_host_multiarch
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(QT_HOST_PATH /usr CACHE PATH "the host's Qt")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${kavrel_host_multiarch}/cmake CACHE PATH "the host's Qt")
# KAVREL_TEST_EMULATOR tells the tests that they run under an emulator,
# which cannot follow a fork: tests that need a child process skip. The
# emulator finds the target's loader in the host's multiarch folders and its
# C++ library in the cross toolchain's; a prefix (-L) would turn absolute
# paths such as "/" to that prefix.
# Where the host runs the target's programs, `env` stands in for the
# emulator, so that the build still runs the programs it builds and uses
# (the icons' drawing, the tests' discovery).
if(KAVREL_CROSS_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR env KAVREL_TEST_EMULATOR=${KAVREL_CROSS_EMULATOR}
      ${KAVREL_CROSS_EMULATOR} -E LD_LIBRARY_PATH=/usr/${KAVREL_CROSS_TRIPLET}/lib)
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR env)
endif()
