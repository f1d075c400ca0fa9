# linux-arm64 release build: Debian's cross gcc and the arm64 glibc, the tool
# linked statically as for linux-amd64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(QUELM_DIST_STRIP aarch64-linux-gnu-strip CACHE STRING "Strips the shipped tool")
# The unit tests run here under the user-mode emulator, with the cross
# sysroot's loader and shared libraries (make test-cross ARCH=arm64); the
# tool, static, also runs under it without them. Without the emulator the
# build still succeeds, and its tests cannot run.
find_program(QUELM_QEMU_AARCH64 qemu-aarch64-static)
if(QUELM_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUELM_QEMU_AARCH64} -L ${CMAKE_FIND_ROOT_PATH})
  set(QUELM_TOOL_LAUNCHER ${QUELM_QEMU_AARCH64} CACHE STRING "")
endif()
