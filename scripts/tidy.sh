#!/usr/bin/env bash
# Runs clang-tidy (configured in .clang-tidy) over the project's sources, using
# the native build's compile commands without the GCC-only flags clang does
# not know. Usage: scripts/tidy.sh [FILE...]   (default: every source file)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/tidy"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
db="$build/tidy-db"
mkdir -p "$db"
sed -e 's/ -fno-gnu-unique//g' -e 's/ -Wno-restrict//g' "$build/compile_commands.json" > "$db/compile_commands.json"
if [ $# -eq 0 ]; then
  mapfile -t files < <(cd "$top" && git ls-files 'src/*.cpp' 'sim/*.cpp' 'tools/*.cpp')
  set -- "${files[@]/#/$top/}"
fi
clang-tidy -p "$db" --quiet "$@"
