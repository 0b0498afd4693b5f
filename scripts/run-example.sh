#!/usr/bin/env bash
# Builds the plug-in, the tools and the example world, then runs the simulated
# host at the example hub for a simulated hour. Arguments go to wendrel-sim
# (see build/release/bin/wendrel-sim --help); the map and the replay are
# written to build/release/ unless --map or --html say where.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/build-trees.sh"
"$top/scripts/install-deps.sh" build
build=$(tree_dir release)
# CMake's and the build's own progress go to standard error, so that standard
# output holds what wendrel-sim prints.
{
  configure_tree release
  build_tree release
} >&2

map="$build/example-map.svg" html="$build/example-replay.html"
map_given=no html_given=no help=no previous=
for arg in "$@"; do
  case "$previous" in
    --map) map=$arg ;;
    --html) html=$arg ;;
  esac
  case "$arg" in
    --map) map_given=yes ;;
    --map=*) map_given=yes map=${arg#--map=} ;;
    --html) html_given=yes ;;
    --html=*) html_given=yes html=${arg#--html=} ;;
    -h | --help | --help-all) help=yes ;;
  esac
  previous=$arg
done
own=()
[ "$map_given" = yes ] || own+=(--map "$map")
[ "$html_given" = yes ] || own+=(--html "$html")
if [ "$help" = yes ]; then
  exec "$build/bin/wendrel-sim" "$@"
fi

"$build/bin/wendrel-sim" "${own[@]}" "$@"
echo
echo "map:    $map"
echo "replay: $html (open it in a browser; it needs no network)"
