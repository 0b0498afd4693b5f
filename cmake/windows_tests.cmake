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

include("${CMAKE_SOURCE_DIR}/cmake/windows_tools.cmake")

set(WT_NATIVE_ONLY_TEST_DIRS import picture wine)
enable_testing()
add_subdirectory(tests)
