#!/usr/bin/env bash
# Builds the release: the Windows package (the stripped plug-in, wendrel-sim.exe
# and wendrel-bgl.exe, the README and docs as HTML pages, the example schedule
# and its compiled world, SHA256SUMS.txt) and the source package (the files git
# tracks), each with a .sha256 beside it, into build/windows/packages/.
#   scripts/package.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" package

source "$top/scripts/build-trees.sh"
windows=$(tree_dir windows)
# The example world comes from the native tools (build/release); wendrel-bgl.exe
# compiles the same bytes, which the Wine tests check.
configure_tree release
build_tree release example_world
configure_tree windows
build_tree windows

packages="$windows/packages"
rm -rf "$packages"
echo "== packaging the release zip and the source package (cpack)"
(cd "$windows" && cpack --config CPackConfig.cmake >/dev/null && cpack --config CPackSourceConfig.cmake >/dev/null)

if git -C "$top" rev-parse --git-dir >/dev/null 2>&1 && [ -n "$(git -C "$top" status --porcelain --untracked-files=no)" ]; then
  echo "package: the source package holds changes of tracked files that are not committed" >&2
fi
echo "packages in $packages:"
for file in "$packages"/*; do
  printf '  %-48s %10s bytes\n' "$(basename "$file")" "$(stat -c %s "$file")"
done
for sums in "$packages"/*.sha256; do
  printf '  %s\n' "$(cat "$sums")"
done
