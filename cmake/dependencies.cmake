# libyaml and GoogleTest: the system's installed copies, or, for a release
# build of another system, built here from the sources that
# scripts/ensure-deps.sh dist unpacks (QUELM_LIBYAML_SOURCE_DIR,
# QUELM_GOOGLETEST_SOURCE_DIR), with this build's compiler and flags.
#
# libyaml_library is the target every user of libyaml links.

set(QUELM_LIBYAML_SOURCE_DIR "" CACHE PATH "libyaml sources to build in place of the system's libyaml")
set(QUELM_GOOGLETEST_SOURCE_DIR "" CACHE PATH "GoogleTest sources to build in place of the system's GoogleTest")

if(QUELM_LIBYAML_SOURCE_DIR)
  file(GLOB libyaml_sources ${QUELM_LIBYAML_SOURCE_DIR}/src/*.c)
  add_library(libyaml_library STATIC ${libyaml_sources})
  target_include_directories(libyaml_library SYSTEM PUBLIC ${QUELM_LIBYAML_SOURCE_DIR}/include)
  # What libyaml's own build writes into its config.h.
  target_compile_definitions(libyaml_library
    PUBLIC YAML_DECLARE_STATIC
    PRIVATE YAML_VERSION_MAJOR=0 YAML_VERSION_MINOR=2 YAML_VERSION_PATCH=5 YAML_VERSION_STRING="0.2.5")
  # Third-party code: its warnings are not this project's to fix.
  target_compile_options(libyaml_library PRIVATE -w)
else()
  add_library(libyaml_library INTERFACE)
  # Homebrew's libyaml comes without pkg-config; its header and library are
  # then found where the compiler looks.
  find_package(PkgConfig)
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(LIBYAML REQUIRED IMPORTED_TARGET yaml-0.1)
  else()
    find_path(LIBYAML_INCLUDE_DIRS yaml.h REQUIRED)
    find_library(LIBYAML_LIBRARY yaml REQUIRED)
    add_library(PkgConfig::LIBYAML INTERFACE IMPORTED)
    target_include_directories(PkgConfig::LIBYAML INTERFACE ${LIBYAML_INCLUDE_DIRS})
    target_link_libraries(PkgConfig::LIBYAML INTERFACE ${LIBYAML_LIBRARY})
  endif()
  # The tool starts for every run: libyaml's static archive spares it a shared
  # library's loading, where the system has one.
  find_library(QUELM_LIBYAML_STATIC NAMES libyaml.a)
  if(QUELM_LIBYAML_STATIC AND NOT QUELM_FUZZ AND NOT QUELM_SANITIZE)
    target_include_directories(libyaml_library INTERFACE ${LIBYAML_INCLUDE_DIRS})
    target_link_libraries(libyaml_library INTERFACE ${QUELM_LIBYAML_STATIC})
  else()
    target_link_libraries(libyaml_library INTERFACE PkgConfig::LIBYAML)
  endif()
endif()

if(QUELM_GOOGLETEST_SOURCE_DIR)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  # Built only as far as the tests need it; its own targets (GTest::gtest,
  # GTest::gmock, GTest::gtest_main) are the ones find_package names.
  add_subdirectory(${QUELM_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()
