#!/usr/bin/env bash
# Runs the wendrel-sim and plug-in of two builds on the same data sets and
# compares every host call they trace (the SHA-256 of the whole trace).
#
#   bench/compare_traces.sh REFERENCE_BUILD [BUILD [WORLDS [REAL_WORLD]]]
#
# BUILD defaults to build/release, WORLDS to build/bench/worlds (the worlds
# scripts/bench.sh writes; those missing are skipped), REAL_WORLD to
# build/bench/real-world (FlightGear's whole world as scripts/bench.sh
# imports it; skipped when missing). The data sets: the bundled example (at
# its hub, flown across, and with failing creations), 20 random worlds of
# wendrel-random-world (repeated ids, cells and codes; at their centre, flown
# across, and across midnight with failing creations), the 300k-plan worlds
# at their dense hub with its plans after and before the background, the
# 100k-plan world flown across Europe, and the real world at three hubs
# (from dawn, from 23:30 with failing creations) and flown across Europe.
# Exit status 1 when any trace differs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
reference=$(cd "${1:?usage: compare_traces.sh REFERENCE_BUILD [BUILD [WORLDS]]}" && pwd)
build=$(cd "${2:-$top/build/release}" && pwd)
worlds=${3:-$top/build/bench/worlds}
real=${4:-$top/build/bench/real-world}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

different=0
compared=0
# trace_hash BUILD ARGS...: the SHA-256 of the run's trace.
trace_hash() {
  local bin=$1/bin/wendrel-sim
  shift
  "$bin" "$@" --trace "$scratch/trace.jsonl" >/dev/null
  sha256sum "$scratch/trace.jsonl" | cut -d' ' -f1
}
compare() {
  local name=$1
  shift
  local a b lines
  a=$(trace_hash "$reference" "$@")
  lines=$(wc -l <"$scratch/trace.jsonl")
  b=$(trace_hash "$build" "$@")
  compared=$((compared + 1))
  if [ "$a" = "$b" ]; then
    printf 'same       %9d calls  %s\n' "$lines" "$name"
  else
    printf 'DIFFERENT  %9d calls  %s\n' "$lines" "$name"
    different=$((different + 1))
  fi
}

compare "example at its hub, 1 h" --root "$build/example"
compare "example flown across, 1 h" --root "$build/example" --position 46.2,6.1 --heading 60 --speed 420
compare "example from 23:30 with a third of the creations failing, 2 h" --root "$build/example" \
  --time 23:30 --duration 2h --fail-create 0.33 --seed 7
for seed in $(seq 1 20); do
  root="$scratch/random-$seed"
  "$build/bin/wendrel-random-world" "$seed" "$root"
  hour=$(printf '%02d:%02d' $((seed * 5 % 24)) $((seed * 7 % 60)))
  compare "random world $seed at its centre from $hour, 3 h" --root "$root" --position 47.2,8.9 \
    --time "$hour" --duration 3h --step 7
  compare "random world $seed flown across from $hour, 2 h" --root "$root" --position 46.0,7.5 \
    --heading 45 --speed 300 --time "$hour" --duration 2h --step 5
  compare "random world $seed from 23:20 with creations failing, 1 h" --root "$root" --position 47.2,8.9 \
    --time 23:20 --duration 1h --step 3 --fail-create 0.2 --seed "$seed"
done
for at in last first; do
  root="$worlds/bg300000-hub-$at"
  [ -f "$root/database/traffic.bgl" ] || continue
  compare "300k background plans, hub plans $at, at the hub, 10 min" --root "$root" --at YHUB --duration 10m
done
root="$worlds/bg100000-hub-last"
if [ -f "$root/database/traffic.bgl" ]; then
  compare "100k background plans flown across Europe, 20 min" --root "$root" --position 48.0,2.0 \
    --heading 90 --speed 480 --duration 20m --step 2
fi
if [ -f "$real/database/traffic.bgl" ]; then
  for hub in EHAM KDFW EGLL; do
    compare "real world at $hub from 05:00, 1 h" --root "$real" --at "$hub" --time 05:00
    compare "real world at $hub from 23:30 with creations failing, 1 h" --root "$real" --at "$hub" \
      --time 23:30 --fail-create 0.1
  done
  compare "real world flown across Europe, 1 h" --root "$real" --position 51.0,-1.0 --heading 80 \
    --speed 480 --step 2
else
  echo "no real world in $real: skipped (scripts/bench.sh imports it when FlightGear's data is in the cache)"
fi
echo "$compared compared, $different different"
[ "$different" -eq 0 ]
