# Cross build of the GoogleTest suites for 32-bit Windows. GoogleTest needs
# std::mutex, which only the posix-thread variant of the MinGW compiler has;
# everything of this tree is built with it, so nothing mixes the two runtimes.
# The release (cmake/mingw-i686.cmake) keeps the win32-thread compiler.
include("${CMAKE_CURRENT_LIST_DIR}/mingw-i686.cmake")
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
