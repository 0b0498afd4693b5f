#!/usr/bin/env bash
# Runs clang-tidy (configured in .clang-tidy) over the project's sources, using
# the compile commands of the shared build/native tree (configured here when it
# is not yet) without the GCC-only flags clang does not know. It only reads
# the tree, so nothing of another script's build is redone.
# Usage: scripts/tidy.sh [FILE...]   (default: every source file of src/, sim/
# and tools/; scripts/lint.sh is the gate the tests run)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/build-trees.sh
. "$top/scripts/build-trees.sh"
build=$(tree_dir native)
[ -f "$build/compile_commands.json" ] || configure_tree native
db="$build/tidy-db"
mkdir -p "$db"
sed -e 's/ -fno-gnu-unique//g' -e 's/ -Wno-restrict//g' "$build/compile_commands.json" >"$db/compile_commands.json"
if [ $# -eq 0 ]; then
  mapfile -t files < <(cd "$top" && git ls-files 'src/*.cpp' 'sim/*.cpp' 'tools/*.cpp')
  set -- "${files[@]/#/$top/}"
fi
printf '== clang-tidy over %d files (compile commands of %s)\n' "$#" "${build#"$top"/}"
clang-tidy -p "$db" --quiet "$@"
