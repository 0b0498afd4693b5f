# The GoogleTest suites for 32-bit Windows (-DWT_WINDOWS_TESTS=ON with
# cmake/mingw-i686-posix.cmake), run under Wine by the native build's
# tests/wine, one process per suite. GoogleTest is built from Debian's source
# package (googletest, in /usr/src/googletest). Suites that need what the
# target lacks stay native: the importer's (expat), the pictures' (expat, a
# browser), the command-line runs of the native programs and the Wine checks.

set(WT_GOOGLETEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest's sources (Debian package googletest)")
if(NOT EXISTS "${WT_GOOGLETEST_SOURCE}/googletest/CMakeLists.txt")
  message(FATAL_ERROR "GoogleTest's sources are not in ${WT_GOOGLETEST_SOURCE}: install the Debian package googletest")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory("${WT_GOOGLETEST_SOURCE}/googletest" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)  # GTest::gtest
# No runtime DLL beside the test programs.
target_link_options(gtest INTERFACE -static)

# The header-only libraries, as the tools see them in the Windows build.
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${WT_HOST_HEADERS}")
endif()
if(NOT TARGET fmt::fmt)
  add_library(fmt::fmt INTERFACE IMPORTED GLOBAL)
  set_target_properties(fmt::fmt PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${WT_HOST_HEADERS}"
                                            INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
endif()
add_subdirectory(tools)
target_include_directories(wendrel_bgl_lib SYSTEM PUBLIC "${WT_HOST_HEADERS}")

set(WT_NATIVE_ONLY_TEST_DIRS import picture wine)
enable_testing()
add_subdirectory(tests)
