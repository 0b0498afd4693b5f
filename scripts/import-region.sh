#!/usr/bin/env bash
# Real-world traffic around an airport: fetches FlightGear's open AI traffic
# and airport data from the distribution's packages into a cache folder,
# imports the region around ICAO (default EHAM, 150 nm) and runs the
# simulated host there for an hour with a map and a replay page.
#
#   scripts/import-region.sh [ICAO [NM]] [-- wendrel-sim arguments]
#
# The cache folder is $WT_DATA_CACHE (default ~/.cache/wendrel-traffic). The
# two packages are downloaded once (about 290 MB and 1.3 GB); only the
# traffic files, the ground networks and apt.dat.gz are unpacked from them
# (about 110 MB). The data is GPL: it stays in the cache, outside the
# repository. Extra arguments after -- go to wendrel-sim, for example
# -- --time 17:30 --duration 2h.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
icao=EHAM
radius=150
if [ $# -gt 0 ] && [ "$1" != "--" ]; then icao=$1; shift; fi
if [ $# -gt 0 ] && [ "$1" != "--" ]; then radius=$1; shift; fi
if [ $# -gt 0 ] && [ "$1" = "--" ]; then shift; fi

cache=${WT_DATA_CACHE:-$HOME/.cache/wendrel-traffic}
packages=(flightgear-data-ai flightgear-data-base)
fgdata="$cache/flightgear/usr/share/games/flightgear"
step() { printf '\n== %s\n' "$*"; }

"$top/scripts/install-deps.sh" build
step "building the tools and the plug-in (build/release)"
build="$top/build/release"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" >/dev/null

mkdir -p "$cache"
if [ ! -s "$fgdata/Airports/apt.dat.gz" ] || [ ! -d "$fgdata/AI/Traffic" ]; then
  missing=()
  for p in "${packages[@]}"; do
    ls "$cache"/"$p"_*.deb >/dev/null 2>&1 || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    step "downloading from the distribution's archive into $cache"
    for p in "${missing[@]}"; do
      size=$(apt-cache show "$p" 2>/dev/null | awk '/^Size:/ {print $2; exit}')
      version=$(apt-cache show "$p" 2>/dev/null | awk '/^Version:/ {print $2; exit}')
      if [ -z "$size" ]; then
        echo "import-region: the package $p is not known to apt; run apt-get update (Debian main has it)" >&2
        exit 1
      fi
      printf '  %s %s: %d MB\n' "$p" "$version" $((size / 1000000))
    done
    (cd "$cache" && apt-get download "${missing[@]}")
  fi
  step "unpacking the traffic, the ground networks and apt.dat.gz (the packages hold 1.8 GB, most of it scenery)"
  mkdir -p "$cache/flightgear"
  unpack() {  # package, paths...
    local deb
    deb=$(ls "$cache"/"$1"_*.deb | tail -n 1)
    shift
    printf '  %s ... ' "$(basename "$deb")"
    local started=$SECONDS
    dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$cache/flightgear" "$@"
    echo "$((SECONDS - started)) s"
  }
  unpack flightgear-data-ai ./usr/share/games/flightgear/AI/Traffic ./usr/share/games/flightgear/AI/Airports
  unpack flightgear-data-base ./usr/share/games/flightgear/Airports/apt.dat.gz
  du -sh "$fgdata/AI/Traffic" "$fgdata/AI/Airports" "$fgdata/Airports/apt.dat.gz" | sed 's/^/  /'
fi

root="$build/region-$icao"
step "importing the traffic within $radius nm of $icao into $root"
"$build/bin/wendrel-bgl" import --fgdata "$fgdata" --near "$icao:$radius" -o "$root" \
  --schedule "$root/schedule.txt" --report "$root/import-report.txt" --write-model-map "$root/models.txt" |
  sed -n '1,12p'
echo "  (the whole report: $root/import-report.txt)"

step "running the simulated host at $icao"
defaults=()
[[ " $* " == *" --time "* ]] || defaults+=(--time 08:00)
[[ " $* " == *" --duration "* ]] || defaults+=(--duration 1h)
"$build/bin/wendrel-sim" --root "$root" --at "$icao" "${defaults[@]}" \
  --map "$root/map.svg" --html "$root/replay.html" "$@" | tail -n 12
echo
echo "map:      $root/map.svg"
echo "replay:   $root/replay.html (open it in a browser; it needs no network)"
echo "schedule: $root/schedule.txt (edit and recompile with wendrel-bgl compile)"
echo "models:   $root/models.txt (put in your simulator's model titles, then import again with --models)"
