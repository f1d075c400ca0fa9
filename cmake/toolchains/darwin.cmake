# What both macOS release builds share: zig's clang, libc++ (linked
# statically) and macOS stubs, for macOS 11 and later; the including file
# sets QUELM_ZIG_TARGET and CMAKE_SYSTEM_PROCESSOR.
set(CMAKE_SYSTEM_NAME Darwin)
set(CMAKE_C_COMPILER ${CMAKE_CURRENT_LIST_DIR}/zig-cc)
set(CMAKE_CXX_COMPILER ${CMAKE_CURRENT_LIST_DIR}/zig-c++)
set(CMAKE_AR ${CMAKE_CURRENT_LIST_DIR}/zig-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${CMAKE_CURRENT_LIST_DIR}/zig-ranlib CACHE FILEPATH "")
set(CMAKE_C_FLAGS_INIT "-target ${QUELM_ZIG_TARGET}")
set(CMAKE_CXX_FLAGS_INIT "-target ${QUELM_ZIG_TARGET}")
# With -s zig's linker leaves out the debug map, whose object paths would
# make the binary's UUID differ from one checkout to another; it keeps the
# symbol table, which LLVM's strip removes, signing the binary again as arm64
# macOS requires of every binary it runs (x86_64's too: darwin-amd64.cmake
# signs them at the link).
set(CMAKE_EXE_LINKER_FLAGS_INIT -s)
set(QUELM_DIST_STRIP llvm-strip-14 CACHE STRING "Strips the shipped tool")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
