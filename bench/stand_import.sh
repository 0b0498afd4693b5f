#!/usr/bin/env bash
# Times `wendrel-bgl import` of worlds in which one hub needs a stand for
# each of many aircraft (bench/gen_stand_world.py), and with --baseline
# another build's wendrel-bgl on the same worlds, checking that both write
# the same bytes (data files, schedule and report).
#
#   bench/stand_import.sh [--build DIR] [--baseline WENDREL_BGL] [--world ARGS] [N...]
#
#   --build DIR      the build tree whose bin/wendrel-bgl is timed (default build/release)
#   --baseline FILE  a wendrel-bgl to time against and compare with
#   --world ARGS     more arguments for gen_stand_world.py, e.g. "--runways 4 --all-day --pools 100"
#   N ...            aircraft counts (default 10000 30000 100000)
#
# The worlds are written once into build/bench/stands/ (100,000 aircraft:
# 111 MB). Prints per count and build the wall-clock seconds and the peak
# resident memory that /usr/bin/time -v reports.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build/release baseline='' world=''
counts=()
while [ $# -gt 0 ]; do
  case "$1" in
    -h | --help) sed -n '2,16s/^# \{0,1\}//p' "$0"; exit 0 ;;
    --build | --baseline | --world)
      [ $# -ge 2 ] || { echo "stand_import: $1 wants a value" >&2; exit 2; }
      case "$1" in --build) build=$2 ;; --baseline) baseline=$2 ;; *) world=$2 ;; esac
      shift 2
      ;;
    -*) echo "stand_import: no option $1 (--build, --baseline, --world)" >&2; exit 2 ;;
    *)
      [[ "$1" =~ ^[1-9][0-9]*$ ]] || { echo "stand_import: counts are whole numbers of aircraft, got '$1'" >&2; exit 2; }
      counts+=("$1")
      shift
      ;;
  esac
done
[ ${#counts[@]} -gt 0 ] || counts=(10000 30000 100000)
[ -x /usr/bin/time ] || { echo "stand_import: needs /usr/bin/time (Debian package time)" >&2; exit 1; }
bgl=$build/bin/wendrel-bgl
[ -x "$bgl" ] || { echo "stand_import: no $bgl (build it first)" >&2; exit 1; }
here=$top/build/bench/stands
mkdir -p "$here"

# Imports world $1 with wendrel-bgl $2 into $here/out-$3; prints seconds and kilobytes.
run() {
  local out=$here/out-$3
  rm -rf "$out"
  mkdir -p "$out"
  /usr/bin/time -v "$2" import --fgdata "$1" -o "$out/root" --schedule "$out/schedule.txt" \
    --report "$out/report.txt" -q 2>"$out/time.txt"
  local clock rss
  clock=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$out/time.txt")
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$out/time.txt")
  printf '%s s, %s MB' "$(echo "$clock" | awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')" \
    "$((rss / 1024))"
}

for n in "${counts[@]}"; do
  tag=$n${world:+-$(echo "$world" | tr -c 'a-z0-9' '_')}
  dir=$here/world-$tag
  read -r -a worldArgs <<<"$world"
  [ -d "$dir" ] || python3 "$top/bench/gen_stand_world.py" --aircraft "$n" "${worldArgs[@]}" "$dir"
  line="$n aircraft: $(run "$dir" "$bgl" "$tag")"
  if [ -n "$baseline" ]; then
    line+="; baseline $(run "$dir" "$baseline" "$tag-baseline")"
    same=identical
    for f in root/database/traffic.bgl root/database/taxipark.bgl schedule.txt report.txt; do
      cmp -s "$here/out-$tag/$f" "$here/out-$tag-baseline/$f" || same="DIFFERENT ($f)"
    done
    line+="; output $same"
  fi
  echo "$line"
done
