set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QUELM_ZIG_TARGET x86_64-macos.11.0)
include(${CMAKE_CURRENT_LIST_DIR}/darwin.cmake)
# zig's linker signs only arm64 executables, which macOS requires there: these
# get the same ad-hoc signature after the link, so that every darwin binary
# carries one and one check covers both processors.
find_program(QUELM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
foreach(lang C CXX)
  set(CMAKE_${lang}_LINK_EXECUTABLE
      "<CMAKE_${lang}_COMPILER> <FLAGS> <CMAKE_${lang}_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>"
      " && ${QUELM_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/../../scripts/macho.py sign <TARGET>")
  string(JOIN "" CMAKE_${lang}_LINK_EXECUTABLE ${CMAKE_${lang}_LINK_EXECUTABLE})
endforeach()
