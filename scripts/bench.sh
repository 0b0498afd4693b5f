#!/usr/bin/env bash
# The benchmark: builds the plug-in and the tools in Release (and the Windows
# DLL when its compiler and Wine are installed), writes the benchmark worlds
# once into build/bench/worlds (bench/gen_schedule.py, compiled with
# wendrel-bgl), and runs wendrel-bench, which prints its table and writes
# build/bench/results.json. Arguments go to wendrel-bench, for example
#   scripts/bench.sh --only rebuild,frame --rounds 9
#   scripts/bench.sh --baseline /path/to/another/build/release
# (see build/release/bin/wendrel-bench --help). Run it on a quiet machine:
# every figure is a median of interleaved rounds, but other work still shows.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" build
if ! command -v python3 >/dev/null 2>&1; then
  echo "bench.sh: python3 writes the benchmark worlds; install it (apt-get install python3)" >&2
  exit 1
fi
source "$top/scripts/build-trees.sh"
release=$(tree_dir release)
# The builds' own progress goes to standard error, beside the worlds' lines.
{
  configure_tree release
  build_tree release wendrel-bench example_world
} >&2

args=()
if command -v i686-w64-mingw32-g++ >/dev/null 2>&1 && command -v wine >/dev/null 2>&1; then
  windows=$(tree_dir windows)
  {
    configure_tree windows
    build_tree windows wendrel_traffic wendrel-memory-probe
  } >&2
  export WINEPREFIX="${WINEPREFIX:-$top/build/wineprefix}" WINEDEBUG=-all
  wineboot --init >/dev/null 2>&1 || true
  args+=(--windows "$windows" --wine-prefix "$WINEPREFIX")
fi

worlds="$top/build/bench/worlds"
mkdir -p "$worlds"
for plans in 1000 10000 100000 300000; do
  for at in last first; do
    name="bg$plans-hub-$at"
    [ -f "$worlds/$name/database/traffic.bgl" ] && continue
    echo "bench.sh: writing the world $name" >&2
    python3 "$top/bench/gen_schedule.py" --plans "$plans" --hub 1100 --hub-at "$at" >"$worlds/$name.txt"
    "$release/bin/wendrel-bgl" compile "$worlds/$name.txt" -o "$worlds/$name" --quiet
  done
done
# FlightGear's whole world for the hubs group, imported once when
# scripts/import-region.sh has put the data into the cache; wendrel-bench
# says the group is skipped when it is not there.
fgdata="${WT_DATA_CACHE:-$HOME/.cache/wendrel-traffic}/flightgear/usr/share/games/flightgear"
real="$top/build/bench/real-world"
if [ ! -f "$real/database/traffic.bgl" ] && [ -d "$fgdata/AI/Traffic" ] && [ -s "$fgdata/Airports/apt.dat.gz" ]; then
  echo "bench.sh: importing FlightGear's whole world (a Wednesday) into $real" >&2
  "$release/bin/wendrel-bgl" import --fgdata "$fgdata" -o "$real" --quiet
fi
"$release/bin/wendrel-bench" --worlds "$worlds" --real-world "$real" ${args[@]+"${args[@]}"} "$@"
