# The build trees the scripts share, sourced by each of them (it needs $top,
# the checkout). Every tree has one configuration, whichever script makes
# it, so a script reuses what another has built instead of building it again:
#
#   build/release        Release: the tools, the plug-in and the example world
#   build/native         Debug under AddressSanitizer and UndefinedBehavior-
#                        Sanitizer, with the Wine tests of the two trees below
#   build/windows        the 32-bit Windows release, packaged with the example
#                        world of build/release
#   build/windows-tests  the GoogleTest suites built for Windows
#   build/fuzz           clang with libFuzzer, the fuzz targets
#
# Warnings of the project's own code are errors in every tree (WT_WERROR=ON),
# as CI builds it. A compiler newer than the one CI uses may warn where CI does
# not: WT_WERROR=OFF in the environment then builds with warnings only (every
# tree a script touches is configured again that way).
#
#   configure_tree NAME   configures build/NAME, printing CMake's own output
#   build_tree NAME [TARGET...]   builds it (all targets without any), with
#                         the build's own progress lines
#   tree_dir NAME         prints the tree's folder

tree_dir() { printf '%s\n' "$top/build/$1"; }

configure_tree() {
  local name=$1 dir
  dir=$(tree_dir "$name")
  local flags=(-DWT_WERROR="${WT_WERROR:-ON}")
  local compilers=()
  case "$name" in
    release) flags+=(-DCMAKE_BUILD_TYPE=Release) ;;
    native)
      flags+=(-DCMAKE_BUILD_TYPE=Debug -DWT_SANITIZE=ON -DWT_WINDOWS_BUILD_DIR="$(tree_dir windows)"
        -DWT_WINDOWS_TEST_DIR="$(tree_dir windows-tests)")
      ;;
    windows)
      flags+=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake"
        -DWT_EXAMPLE_WORLD="$(tree_dir release)/example")
      ;;
    windows-tests)
      # The posix-thread compiler GoogleTest needs.
      flags+=(-DCMAKE_BUILD_TYPE=Release -DWT_WINDOWS_TESTS=ON
        -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686-posix.cmake")
      ;;
    fuzz)
      flags+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
      compilers=(CC=clang CXX=clang++)
      ;;
    *)
      echo "build-trees: no build tree '$name' (release, native, windows, windows-tests, fuzz)" >&2
      return 2
      ;;
  esac
  printf '== configuring %s\n' "${dir#"$top"/}"
  env "${compilers[@]}" cmake -S "$top" -B "$dir" -G Ninja "${flags[@]}"
}

build_tree() {
  local name=$1 dir
  shift
  dir=$(tree_dir "$name")
  local targets=()
  [ $# -eq 0 ] || targets=(--target "$@")
  printf '== building %s%s\n' "${dir#"$top"/}" "${*:+ ($*)}"
  cmake --build "$dir" "${targets[@]}" ${WT_BUILD_JOBS:+-j "$WT_BUILD_JOBS"}
}
