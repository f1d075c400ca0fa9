# linux-amd64 release build: Debian's gcc and glibc, the tool linked
# statically (-static-pie, see bin/main). musl, the other static C library
# at hand, decodes large attribute files much slower (its allocator).
set(CMAKE_C_COMPILER x86_64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER x86_64-linux-gnu-g++)
set(QUELM_DIST_STRIP x86_64-linux-gnu-strip CACHE STRING "Strips the shipped tool")
