#!/usr/bin/env bash
# The lint gate the test script runs: every tracked C++ file as clang-format
# (.clang-format) lays it out, and clang-tidy (.clang-tidy, every finding an
# error) clean over the project's own code: the core (src/), the simulated
# host (sim/) and the tools (tools/).
#   scripts/lint.sh [BUILD]   BUILD: a configured tree with compile_commands.json
#                             (default build/native, which the test script builds)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build/native}
cd "$top"

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "lint: files out of format; run: git ls-files '*.cpp' '*.h' | xargs clang-format -i" >&2
  exit 1
fi

# clang does not know GCC's own flags.
db="$build/tidy-db"
mkdir -p "$db"
sed -e 's/ -fno-gnu-unique//g' -e 's/ -Wno-restrict//g' "$build/compile_commands.json" >"$db/compile_commands.json"
jobs=$(nproc 2>/dev/null || echo 2)
if ! run-clang-tidy -p "$db" -j "$jobs" -quiet "$top/(src|sim|tools)/.*\\.cpp" >"$db/tidy.log" 2>&1; then
  grep -E "(warning|error):" "$db/tidy.log" | sort -u >&2 || cat "$db/tidy.log" >&2
  echo "lint: clang-tidy findings (full output: $db/tidy.log)" >&2
  exit 1
fi
echo "lint: format and clang-tidy clean"
