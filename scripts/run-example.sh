#!/usr/bin/env bash
# Builds the plug-in, the tools and the example world, then runs the simulated
# host at the example hub for a simulated hour. Extra arguments go to
# wendrel-sim (see build/release/bin/wendrel-sim --help).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" build
build="$top/build/release"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" >/dev/null
"$build/bin/wendrel-sim" --map "$build/example-map.svg" --html "$build/example-replay.html" "$@"
echo
echo "map:    $build/example-map.svg"
echo "replay: $build/example-replay.html (open it in a browser; it needs no network)"
