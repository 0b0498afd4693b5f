#!/usr/bin/env bash
# Simulated days of the plug-in over the simulated host (wendrel-soak) at the
# busy hub of the example world and of a generated world, with creations
# failing; prints per day the frames, rebuilds, objects and memory, and exits
# non-zero on any fault.
#
#   scripts/soak.sh [--days N] [--plans N] [--hub N] [--fail-create "R..."] [--build DIR] [--valgrind]
#
#   --days N     simulated days per world (default 7)
#   --plans N    background plans of the generated world (default 10000)
#   --hub N      plans at its hub (default 1100: about 5,000 slots a rebuild)
#   --fail-create "R..."  shares (0..1) of object creations failing, a run of
#                each world for each (default "0.05 0.5")
#   --build DIR  a build tree holding wendrel-soak, wendrel-bgl and the example;
#                without it a release build is made in build/release
#   --valgrind   runs wendrel-soak under valgrind memcheck (errors and leaks fail)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
days=7 plans=10000 hub=1100 build= valgrind=no shares="0.05 0.5"
while [ $# -gt 0 ]; do
  case "$1" in
    --days) days=$2; shift 2 ;;
    --plans) plans=$2; shift 2 ;;
    --hub) hub=$2; shift 2 ;;
    --fail-create) shares=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --valgrind) valgrind=yes; shift ;;
    -h | --help) sed -n '2,17s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "soak.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
case "$days$plans$hub" in *[!0-9]*) echo "soak.sh: --days, --plans and --hub take whole numbers" >&2; exit 2 ;; esac

if [ -z "$build" ]; then
  source "$top/scripts/build-trees.sh"
  build=$(tree_dir release)
  configure_tree release
  build_tree release wendrel-soak wendrel-bgl example_world
fi
soak="$build/bin/wendrel-soak"
[ -x "$soak" ] || { echo "soak.sh: no $soak" >&2; exit 2; }

world="$build/soak-worlds/hub-$plans-$hub"
if [ ! -f "$world/database/traffic.bgl" ]; then
  mkdir -p "$world"
  python3 "$top/bench/gen_schedule.py" --plans "$plans" --hub "$hub" --hub-at first >"$world.txt"
  "$build/bin/wendrel-bgl" compile "$world.txt" -o "$world" --quiet
fi

runner=()
if [ "$valgrind" = yes ]; then
  runner=(valgrind --tool=memcheck --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect)
fi
failed=0
for root in "$build/example" "$world"; do
  for share in $shares; do
    echo "soak.sh: $(basename "$root"), $days day(s), $share of creations failing"
    "${runner[@]}" "$soak" --root "$root" --days "$days" --fail-create "$share" || failed=1
  done
done
[ $failed -eq 0 ] || echo "soak.sh: FAILED" >&2
exit $failed
