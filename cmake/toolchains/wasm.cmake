# WebAssembly build: Debian's emscripten (clang 14, libc++ 14, musl), run
# by Node. The tool and the unit tests link as Node programs; libyaml and
# GoogleTest are built from sources (QUELM_LIBYAML_SOURCE_DIR,
# QUELM_GOOGLETEST_SOURCE_DIR).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# The unit tests are JavaScript: ctest and gtest_discover_tests start them with node.
find_program(QUELM_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QUELM_NODE})
# The tool's one catch (exhausted memory, in main) needs exceptions; the
# engine's own are cheaper than emscripten's JavaScript ones. Node 18 and
# current browsers have them.
set(CMAKE_CXX_FLAGS_INIT -fwasm-exceptions)
# Every program: memory that grows as the native heap does (malloc fails,
# and new throws, only past 4 GiB), the native default stack, and an exit
# that ends the host's run with its status.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=4GB -sTOTAL_STACK=8MB -sEXIT_RUNTIME=1")
