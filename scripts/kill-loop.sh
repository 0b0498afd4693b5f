#!/usr/bin/env bash
# Kills `wendrel-bgl compile` while it replaces a data set's pair, and
# checks after each kill that the next run leaves the old pair or the new
# one, never one of each, and nothing else beside them.
#
#   scripts/kill-loop.sh [--build DIR] [--kills N] [--renames N]
#
# N kills at random moments of a compile (default 100), then, with strace,
# a kill at each of the first renames of a compile (default 4, each twice).
# The two schedules are the example and the example with its taxi paths
# moved, so a mixed pair differs from both. Exit status 1 on any mixed pair.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/native"
kills=100
renames=4
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --kills) kills=$2; shift 2 ;;
    --renames) renames=$2; shift 2 ;;
    *) echo "usage: kill-loop.sh [--build DIR] [--kills N] [--renames N]" >&2; exit 2 ;;
  esac
done
bgl="$build/bin/wendrel-bgl"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS=detect_leaks=0

a="$top/examples/alpine_hub.txt"
b="$scratch/moved.txt"
# Every node of every taxi path a little further north, every aircraft a knot faster.
awk '$1 == "node" { $3 = $3 + 0.0001 } $1 == "aircraft" { $3 = $3 + 1 } { print }' "$a" >"$b"
for s in a b; do
  "$bgl" compile "${!s}" -o "$scratch/ref-$s" -q
done
root="$scratch/root"

mixed=0
other=0
notes=0
verify() {
  local what=$1
  "$bgl" check "$root" >/dev/null 2>"$scratch/check.err" || true
  grep -q "finished the replacement\|rolled back the replacement" "$scratch/check.err" && notes=$((notes + 1))
  if grep -q "mixed-pair" "$scratch/check.err" "$scratch/check.out" 2>/dev/null ||
    ! { { cmp -s "$root/database/traffic.bgl" "$scratch/ref-a/database/traffic.bgl" &&
      cmp -s "$root/database/taxipark.bgl" "$scratch/ref-a/database/taxipark.bgl"; } ||
      { cmp -s "$root/database/traffic.bgl" "$scratch/ref-b/database/traffic.bgl" &&
        cmp -s "$root/database/taxipark.bgl" "$scratch/ref-b/database/taxipark.bgl"; }; }; then
    echo "MIXED after $what"
    mixed=$((mixed + 1))
  fi
  local left
  left=$(ls -A "$root/database" | grep -v -x -e traffic.bgl -e taxipark.bgl || true)
  if [ -n "$left" ]; then
    echo "left after $what: $left"
    other=$((other + 1))
  fi
}

# How long one compile takes here, in milliseconds: the kills fall within it.
"$bgl" compile "$a" -o "$root" -q
start=$(date +%s%N)
"$bgl" compile "$b" -o "$root" -q
span=$((($(date +%s%N) - start) / 1000000 + 1))

for i in $(seq 1 "$kills"); do
  s=$([ $((i % 2)) -eq 0 ] && echo "$a" || echo "$b")
  "$bgl" compile "$s" -o "$root" -q 2>/dev/null &
  pid=$!
  sleep "$(awk -v r=$RANDOM -v span=$span 'BEGIN { printf "%.4f", r / 32768 * span / 1000 }')"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  sleep 0
  verify "random kill $i"
done
echo "$kills kills at random moments within ${span} ms"

at_renames=0
if command -v strace >/dev/null; then
  for n in $(seq 1 "$renames"); do
    for s in "$a" "$b"; do
      # In a shell of its own, which says nothing of the kill.
      sh -c 'strace -f -o /dev/null -e trace=rename,renameat,renameat2 \
        -e inject=rename,renameat,renameat2:signal=KILL:when="$1" "$2" compile "$3" -o "$4" -q 2>/dev/null
        exit 0' sh "$n" "$bgl" "$s" "$root"
      at_renames=$((at_renames + 1))
      verify "a kill at rename $n"
    done
  done
  echo "$at_renames kills at renames 1 to $renames"
else
  echo "no strace: the kills at each rename are left out"
fi
echo "$mixed mixed pairs, $other times files left beside the pair, $notes replacements ended by the next run"
[ "$mixed" -eq 0 ] && [ "$other" -eq 0 ]
