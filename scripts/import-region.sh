#!/usr/bin/env bash
# Real-world traffic around an airport: fetches FlightGear's open AI traffic
# and airport data from the distribution's packages into a cache folder,
# imports the region around ICAO (default EHAM, 150 nm) and runs the
# simulated host there for an hour with a map and a replay page.
#
#   scripts/import-region.sh [ICAO [NM]] [--build DIR] [--fgdata DIR] [-- wendrel-sim arguments]
#   scripts/import-region.sh --trim-cache
#
#   --build DIR   the tools of this build tree (DIR/bin) instead of building
#                 build/release
#   --fgdata DIR  a FlightGear data folder (AI/Traffic, AI/Airports,
#                 Airports/apt.dat.gz) instead of the cache's
#   --trim-cache  deletes the downloaded packages, keeping what was unpacked
#                 from them, and exits
#
# The cache folder is $WT_DATA_CACHE (default ~/.cache/wendrel-traffic). The
# two packages are downloaded once (about 290 MB and 1.3 GB); only the
# traffic files, the ground networks and apt.dat.gz are unpacked from them
# (about 110 MB), and the packages may be deleted then (--trim-cache). The
# data is GPL: it stays in the cache, outside the repository. Extra arguments
# after -- go to wendrel-sim, for example -- --time 17:30 --duration 2h.
#
# At the end it prints the head of the import's report and wendrel-sim's
# summary with the aircraft within 5 nm of the user at ICAO (the first 25 of
# them); the whole report and summary are written beside the data set (the
# paths are printed).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/build-trees.sh"
usage() { sed -n '2,27s/^# \{0,1\}//p' "$0"; }
refuse() {
  echo "import-region: $*" >&2
  echo "  (scripts/import-region.sh --help tells the arguments)" >&2
  exit 2
}

icao=EHAM radius=150 build= fgdata= trim=no
positional=0
while [ $# -gt 0 ]; do
  case "$1" in
    --) shift; break ;;
    -h | --help) usage; exit 0 ;;
    --build) [ $# -ge 2 ] || refuse "--build wants a build folder"; build=$2; shift 2 ;;
    --fgdata) [ $# -ge 2 ] || refuse "--fgdata wants a FlightGear data folder"; fgdata=$2; shift 2 ;;
    --trim-cache) trim=yes; shift ;;
    -*) refuse "no option $1 (--build, --fgdata, --trim-cache; wendrel-sim's options go after --)" ;;
    *)
      case $positional in
        0) icao=$1 ;;
        1) radius=$1 ;;
        *) refuse "one airport and one radius at most, got also '$1' (wendrel-sim's arguments go after --)" ;;
      esac
      positional=$((positional + 1))
      shift
      ;;
  esac
done
# The code names the data set's folder: letters and digits only.
[[ "$icao" =~ ^[A-Za-z0-9]{2,4}$ ]] || refuse "ICAO is an airport code of 2 to 4 letters or digits, got '$icao'"
icao=${icao^^}
[[ "$radius" =~ ^[0-9]+([.][0-9]+)?$ ]] && [ "${radius//[0.]/}" != "" ] ||
  refuse "NM is the region's radius in nautical miles, a number above 0, got '$radius'"

cache=${WT_DATA_CACHE:-$HOME/.cache/wendrel-traffic}
packages=(flightgear-data-ai flightgear-data-base)
step() { printf '\n== %s\n' "$*"; }

# The downloaded packages in the cache, one path a line.
cached_packages() {
  local p
  for p in "${packages[@]}"; do
    ls "$cache"/"$p"_*.deb 2>/dev/null || true
  done
}

if [ "$trim" = yes ]; then
  mapfile -t debs < <(cached_packages)
  if [ ${#debs[@]} -eq 0 ]; then
    echo "import-region: no downloaded packages in $cache"
  else
    echo "import-region: deleting $(du -ch "${debs[@]}" | tail -n 1 | cut -f1) of downloaded packages:"
    printf '  %s\n' "${debs[@]}"
    rm -f -- "${debs[@]}"
    echo "  (what was unpacked from them stays: $cache/flightgear)"
  fi
  exit 0
fi

if [ -z "$build" ]; then
  "$top/scripts/install-deps.sh" build
  step "building the tools and the plug-in (build/release)"
  build=$(tree_dir release)
  configure_tree release
  build_tree release
fi
for tool in wendrel-bgl wendrel-sim; do
  [ -x "$build/bin/$tool" ] || refuse "--build: no $build/bin/$tool"
done

if [ -n "$fgdata" ]; then
  [ -d "$fgdata/AI/Traffic" ] || refuse "--fgdata: no AI/Traffic folder in $fgdata"
else
  fgdata="$cache/flightgear/usr/share/games/flightgear"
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
  mapfile -t debs < <(cached_packages)
  if [ ${#debs[@]} -gt 0 ]; then
    echo "  the downloaded packages ($(du -ch "${debs[@]}" | tail -n 1 | cut -f1) in $cache) are no longer"
    echo "  needed; delete them with: scripts/import-region.sh --trim-cache"
  fi
fi

root="$build/region-$icao"
report="$root/import-report.txt"
step "importing the traffic within $radius nm of $icao into $root"
# The import's own progress goes to standard error; its report to the file.
mkdir -p "$root"
status=0
"$build/bin/wendrel-bgl" import --fgdata "$fgdata" --near "$icao:$radius" -o "$root" \
  --schedule "$root/schedule.txt" --report "$report" --write-model-map "$root/models.txt" \
  >"$root/import-output.txt" || status=$?
if [ $status -ne 0 ]; then
  # What the importer said on standard output (the report, when it got that far).
  cat "$root/import-output.txt"
  exit $status
fi
echo "  the report's head:"
grep -E '^(read|flights of the day|imported|written|stands): ' "$report" | sed 's/^/    /'
grep -E "^  $icao: " "$report" | sed 's/^ */    stands short at /' || true
echo "  (the whole report: $report)"

summary="$root/summary.txt"
near=5
step "running the simulated host at $icao"
defaults=()
[[ " $* " == *" --time "* ]] || defaults+=(--time 08:00)
[[ " $* " == *" --duration "* ]] || defaults+=(--duration 1h)
"$build/bin/wendrel-sim" --root "$root" --at "$icao" "${defaults[@]}" \
  --map "$root/map.svg" --html "$root/replay.html" "$@" >"$summary"
# The summary's head and its sections, with the table's rows cut to the first
# $listed aircraft within $near nm of the user (at $icao unless an argument
# moved the user).
awk -v near="$near" -v listed=25 -v icao="$icao" -v whole="$summary" '
  function table_end() {
    if (!table) return
    table = 0
    if (shown == 0) printf "  (no aircraft within %s nm of %s", near, icao
    else printf "  (above: the first %d of the %d aircraft within %s nm of %s", shown, shown + more, near, icao
    printf "; %d farther away; the whole table: %s)\n", farther, whole
  }
  /^ +# +tail +model/ { print; table = 1; next }
  table && /^ +[0-9]+  / {
    if ($NF + 0 > near) ++farther
    else if (shown < listed) { print; ++shown }
    else ++more
    next
  }
  { table_end(); print }
  END { table_end() }
' "$summary"
echo
echo "summary:  $summary"
echo "map:      $root/map.svg"
echo "replay:   $root/replay.html (open it in a browser; it needs no network)"
echo "schedule: $root/schedule.txt (edit and recompile with wendrel-bgl compile)"
echo "models:   $root/models.txt (put in your simulator's model titles, then import again with --models)"
