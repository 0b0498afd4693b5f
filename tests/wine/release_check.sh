#!/usr/bin/env bash
# Checks of the Windows release: wendrel-bgl.exe against the native
# wendrel-bgl, and the release package. Usage:
#   release_check.sh imports WINDOWS_BIN
#   release_check.sh text    WINDOWS_BIN NATIVE_BGL MAKE_FIXTURES EXAMPLE_ROOT WORKDIR
#   release_check.sh import  WINDOWS_BIN NATIVE_BGL MAKE_IMPORT_FIXTURES WORKDIR
#   release_check.sh package ZIP VERSION NATIVE_EXAMPLE_ROOT WORKDIR
#
# What the .exe tools write as text (the console, redirected output, the
# troubleshooting files) has Windows line ends and otherwise the native
# tools' words; paths of data files are shown with the platform's separator.
set -euo pipefail
what=$1
shift
export WINEDEBUG=-all
: "${WINEPREFIX:?WINEPREFIX must name the prefix made by wineboot --init}"

fail() { echo "FAIL: $*" >&2; exit 1; }
winpath() { printf 'Z:%s' "${1//\//\\}"; }

# Every line ends in CR LF (an empty file passes).
crlf_only() {
  local file=$1
  if [ -s "$file" ] && grep -n -v $'\r$' "$file" | head -3 | grep -q .; then
    fail "$file has lines without CR LF: $(grep -n -v $'\r$' "$file" | head -3 | tr '\n' ' ')"
  fi
}

# The native text of a Windows tool's output file: CR LF as LF, the
# separator of data file paths as /.
native_text() {
  tr -d '\r' < "$1" | sed -e 's#\\\\database\\\\#/database/#g' -e 's#\\database\\#/database/#g'
}

imports_only_system_dlls() {
  local binary=$1 imports
  imports=$(i686-w64-mingw32-objdump -p "$binary" | awk '/DLL Name:/ {print tolower($3)}' | sort -u | tr '\n' ' ')
  [ -n "$imports" ] || fail "$binary: no import table read"
  for dll in $imports; do
    case "$dll" in
      kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll | ntdll.dll) ;;
      *) fail "$binary imports a non-system DLL: $dll (all imports: $imports)" ;;
    esac
  done
  echo "$(basename "$binary"): $imports"
}

case "$what" in
  imports)
    bin=$1
    for binary in wendrel_traffic.dll wendrel-sim.exe wendrel-bgl.exe; do
      imports_only_system_dlls "$bin/$binary"
    done
    ;;

  text)
    bin=$(realpath "$1") native=$(realpath "$2") make_fixtures=$(realpath "$3")
    example=$(realpath "$4") work=$(realpath -m "$5")
    rm -rf "$work"
    mkdir -p "$work/out"
    "$make_fixtures" "$work/fixtures" >/dev/null
    cp -r "$example" "$work/example"
    printf 'airport LSZH 47.4647 8.5492 432\r\nplan 1 1 HB-AAA 24h\r\n  leg 06:00 07:00 XXXX 240 101\r\n' > "$work/bad.txt"
    printf '%s\r\n' 'airport LSZH 47.4647 8.5492 432' 'airport LSGG 46.2381 6.1090 430' 'aircraft 1 450 "A320"' \
      'plan 1 1 HB-JLA 24h' '  leg 07:00 07:31 LSGG FL240 101' '  leg 08:40 09:12 LSZH FL250 102' > "$work/good.txt"
    # A taxi path file that cannot be put in place: neither file is written.
    mkdir -p "$work/blocked/database/taxipark.bgl/in the way"
    commands=(
      "check fixtures/findings"
      "check --json fixtures/findings"
      "check fixtures/truncated"
      "check fixtures/missing"
      "check example"
      "dump fixtures/clean/database/traffic.bgl"
      "dump --json fixtures/findings/database/traffic.bgl"
      "dump fixtures/truncated/database/traffic.bgl"
      "dump example/database/taxipark.bgl"
      "dump --json example/database/taxipark.bgl"
      "compile bad.txt -o out/bad"
      "compile good.txt -o blocked"
      "help compile"
      "--version"
      "bogus"
    )
    cd "$work"
    n=0
    for command in "${commands[@]}"; do
      n=$((n + 1))
      read -ra args <<< "$command"
      set +e
      "$native" "${args[@]}" > "out/$n.native.out" 2> "out/$n.native.err"
      native_status=$?
      wine "$bin/wendrel-bgl.exe" "${args[@]}" > "out/$n.wine.out" 2> "out/$n.wine.err"
      wine_status=$?
      set -e
      [ "$native_status" = "$wine_status" ] ||
        fail "wendrel-bgl $command: exit $wine_status under Wine, $native_status natively"
      for stream in out err; do
        crlf_only "out/$n.wine.$stream"
        if ! diff -u "out/$n.native.$stream" <(native_text "out/$n.wine.$stream") > "out/$n.$stream.diff"; then
          fail "wendrel-bgl $command: standard $stream differs from the native tool's:
$(head -20 "out/$n.$stream.diff")"
        fi
      done
      echo "same text, exit $native_status, CR LF: wendrel-bgl $command ($(wc -l < "out/$n.wine.out") lines)"
    done

    [ ! -e blocked/database/traffic.bgl ] || fail "a compile that failed left a traffic file"
    [ -z "$(find blocked/database -maxdepth 1 -name '*-*')" ] || fail "a compile that failed left its temporary files"

    # The troubleshooting files, written into a folder with a space, named by drive letter.
    mkdir -p "out/native dumps/database" "out/wine dumps/database"
    for dump in "--taxi-paths" "--section-index" "--slots --position 47.46,8.55 --time 12:00"; do
      read -ra args <<< "$dump"
      "$native" dump "${args[@]}" --root example --out "out/native dumps" > /dev/null
      wine "$bin/wendrel-bgl.exe" dump "${args[@]}" --root example --out "$(winpath "$work/out/wine dumps")" > /dev/null
    done
    for file in __DDEBUG_TAXIPATH.txt database/_DEBUG.TXT __DDEBUG1.txt; do
      crlf_only "out/wine dumps/$file"
      tr -d '\r' < "out/wine dumps/$file" | cmp -s - "out/native dumps/$file" ||
        fail "$file written under Wine differs from the native one beyond its line ends"
      echo "same text, CR LF: $file ($(wc -l < "out/wine dumps/$file") lines)"
    done
    ;;

  import)
    bin=$(realpath "$1") native=$(realpath "$2") make_fixtures=$(realpath "$3") work=$(realpath -m "$4")
    rm -rf "$work"
    mkdir -p "$work"
    cd "$work"
    # The importer's FlightGear folder twice: as the tests write it (a plain
    # apt.dat, the ground network as EAAA/parking.xml) and laid out as a
    # Windows install holds it, under a path with spaces (apt.dat.gz, the
    # network as E/A/A/EAAA.groundnet.xml).
    "$make_fixtures" "$work/plain" >/dev/null
    installed="$work/Program Files/FlightGear 2020.3/data"
    mkdir -p "$installed"
    cp -r "$work/plain/." "$installed/"
    gzip -9n "$installed/Airports/apt.dat"
    mkdir -p "$installed/AI/Airports/E/A/A"
    mv "$installed/AI/Airports/EAAA/parking.xml" "$installed/AI/Airports/E/A/A/EAAA.groundnet.xml"
    rmdir "$installed/AI/Airports/EAAA"
    printf '%s\n' '320 TST * "Airbus A320 Test"' '738 * * "Boeing 737-800 {airline}"' '* * * "Generic Airliner"' \
      > "$work/models.txt"
    printf '%s\r\n' 'Airbus A320-200 Test Airways' 'Boeing 737-800 Generic' 'Embraer E190 House Colours' > "$work/titles.txt"
    # Each import natively and under Wine (the data folder named by drive
    # letter, with backslashes), into the same kind of folder.
    options=(
      ""
      "--near EAAA:60 --day wed --time-shift 2"
      "--near EBBB:60 --day wed --time-shift auto"
      "--airports ECCC --day tue --turnaround 45"
      "--bbox 49,7,51,9 --airline TST --runway EAAA=27 --models ../../models.txt"
      "--near EAAA:60 --titles ../../titles.txt"
      "--day 6 --time-shift -5.5 --dry-run"
    )
    normalize() { tr -d '\r' < "$1" | sed -e 's#\\#/#g' -e 's#Z:/#/#g' -e 's#^\[ *[0-9.]* s\] ##'; }
    n=0
    # Imports DATA with OPTION natively and under Wine into native/N and wine/N
    # and fails unless both give the same exit, text and data files.
    same_import() {
      local data=$1 option=$2 args file native_status wine_status what
      n=$((n + 1))
      read -ra args <<< "$option"
      mkdir -p "native/$n" "wine/$n"
      set +e
      (cd "native/$n" && "$native" import --fgdata "$data" "${args[@]}" -o root --schedule world.txt \
        --report report.txt --write-model-map models.txt > out 2> err)
      native_status=$?
      (cd "wine/$n" && wine "$bin/wendrel-bgl.exe" import --fgdata "$(winpath "$data")" "${args[@]}" -o root \
        --schedule world.txt --report report.txt --write-model-map models.txt > out 2> err)
      wine_status=$?
      set -e
      what="import --fgdata '$data' $option"
      [ "$native_status" = "$wine_status" ] || fail "$what: exit $wine_status under Wine, $native_status natively:
$(head -5 "wine/$n/err")"
      [ "$native_status" = 0 ] || fail "$what failed: $(head -5 "native/$n/err")"
      for file in out err world.txt report.txt models.txt; do
        crlf_only "wine/$n/$file"
        diff -u <(sed -e 's#^\[ *[0-9.]* s\] ##' "native/$n/$file") <(normalize "wine/$n/$file") > "$n.$file.diff" ||
          fail "$what: $file differs beyond line ends and separators:
$(head -20 "$n.$file.diff")"
      done
      if [[ "$option" == *--dry-run* ]]; then
        [ ! -e "wine/$n/root" ] || fail "$what: a dry run wrote data files"
      else
        for file in traffic.bgl taxipark.bgl; do
          cmp "native/$n/root/database/$file" "wine/$n/root/database/$file" ||
            fail "$what: $file differs from the native import's"
        done
      fi
      echo "same bytes and text as natively: $what ($(grep -m1 '^imported:' "native/$n/out" | cut -c1-40))"
    }
    for data in "$work/plain" "$installed"; do
      for option in "${options[@]}"; do same_import "$data" "$option"; done
    done
    # A hub of four runways and 60 aircraft at once: hundreds of taxi headings
    # at angles that are not round, where the C libraries' trigonometry of the
    # two platforms differs in the last place.
    "$make_fixtures" --runway-hub 60 "$work/runway hub" >/dev/null
    same_import "$work/runway hub" ""
    grep -q '; 1 airports with a FlightGear ground network' "wine/8/report.txt" ||
      fail "the ground network laid out as E/A/A/EAAA.groundnet.xml was not read"

    # Bad input: one line naming the path, exit 1, the pair already there as it was.
    keep="$work/kept"
    wine "$bin/wendrel-bgl.exe" import --fgdata "$(winpath "$installed")" -o "$(winpath "$keep")" -q ||
      fail "the import into $keep failed"
    sums=$(cd "$keep/database" && sha256sum traffic.bgl taxipark.bgl)
    mkdir -p "$work/no traffic/Airports" "$work/数据 Ελ/AI/Traffic" "$work/blocked"
    touch "$work/blocked/database"
    bad=(
      "$(winpath "$work/no traffic")|-o $(winpath "$keep")|has no AI\\Traffic folder"
      "$(winpath "$installed")|--apt $(winpath "$work/missing/apt.dat") -o $(winpath "$keep")|no airport file $(winpath "$work/missing/apt.dat")"
      "$(winpath "$work/数据 Ελ")|-o $(winpath "$keep")|has characters outside this system's code page"
      "$(winpath "$installed")|-o $(winpath "$work/blocked")|cannot write the data files under $(winpath "$work/blocked")"
    )
    for case in "${bad[@]}"; do
      IFS='|' read -r data rest said <<< "$case"
      read -ra args <<< "$rest"
      set +e
      wine "$bin/wendrel-bgl.exe" import --fgdata "$data" "${args[@]}" -q > bad.out 2> bad.err
      status=$?
      set -e
      [ "$status" = 1 ] || fail "import --fgdata '$data' $rest: exit $status, not 1: $(head -3 bad.err)"
      [ "$(wc -l < bad.err)" = 1 ] && [ ! -s bad.out ] || fail "import --fgdata '$data' $rest: not one line:
$(head -5 bad.out bad.err)"
      grep -qF "$said" bad.err || fail "import --fgdata '$data' $rest said: $(cat bad.err)"
      [ "$(cd "$keep/database" && sha256sum traffic.bgl taxipark.bgl)" = "$sums" ] ||
        fail "import --fgdata '$data' $rest changed the pair in $keep"
      echo "one line, exit 1: $(tr -d '\r' < bad.err)"
    done
    ;;

  package)
    zip=$(realpath -m "$1") version=$2 native_example=$(realpath "$3") work=$(realpath -m "$4")
    name=$(basename "$zip" .zip)
    rm -rf "$work"
    mkdir -p "$work/with space"
    [ -f "$zip" ] || fail "$zip is missing: make it with scripts/package.sh"
    (cd "$(dirname "$zip")" && sha256sum --quiet -c "$name.zip.sha256") || fail "the checksum beside $zip does not match"
    unzip -q "$zip" -d "$work/with space"
    top="$work/with space/$name"

    expected="CHANGELOG.html
LICENSE.txt
README.html
SHA256SUMS.txt
docs/developers/architecture.html
docs/developers/benchmark.html
docs/developers/fuzzing.html
docs/import.html
docs/install.html
docs/pictures.html
docs/runway-log.html
docs/schedule-format.html
docs/tools.html
docs/trace.html
example/alpine_hub.txt
example/database/taxipark.bgl
example/database/traffic.bgl
example/model_titles.txt
licenses/expat-COPYING.txt
wendrel-bgl.exe
wendrel-sim.exe
wendrel_traffic.dll"
    listed=$(cd "$top" && find . -type f | sed 's#^\./##' | LC_ALL=C sort)
    [ "$listed" = "$expected" ] || fail "the package holds
$listed
expected
$expected"
    (cd "$top" && sha256sum --quiet -c SHA256SUMS.txt) || fail "SHA256SUMS.txt does not match the files"
    for text in "$top"/README.html "$top"/CHANGELOG.html "$top"/LICENSE.txt "$top"/SHA256SUMS.txt "$top"/docs/*.html "$top"/docs/developers/*.html "$top"/example/*.txt \
      "$top"/licenses/*.txt; do
      crlf_only "$text"
    done
    # The front page is the Windows quick start, and every page's links lead
    # to files the package holds.
    grep -qF 'wendrel-traffic for Windows: quick start' "$top/README.html" || fail "README.html is not the quick start"
    grep -qF 'wendrel-bgl import --fgdata &quot;C:\Program Files\FlightGear 2020.3\data&quot; --near EHAM:150 --day fri' \
      "$top/README.html" || fail "README.html shows no import command line to copy"
    grep -qF 'wendrel-sim --root C:\wendrel-traffic\EHAM --at EHAM' "$top/README.html" ||
      fail "README.html does not show how to see the traffic without the simulator"
    if grep -qi 'apt-get\|scripts/' "$top/README.html"; then fail "README.html speaks of the Linux build"; fi
    grep -q 'MIT License' "$top/LICENSE.txt" || fail "LICENSE.txt is not the MIT licence"
    for page in "$top"/README.html "$top"/CHANGELOG.html "$top"/docs/*.html "$top"/docs/developers/*.html; do
      links=0
      while read -r link; do
        case "$link" in http:* | https:* | mailto:* | '#'*) continue ;; esac
        target="$(dirname "$page")/${link%%#*}"
        [ -f "$target" ] || fail "${page#"$top"/} links $link, which the package does not hold"
        links=$((links + 1))
      done < <(grep -o 'href="[^"]*"' "$page" | sed -e 's/^href="//' -e 's/"$//')
      [ "$page" != "$top/README.html" ] || [ "$links" -ge 8 ] || fail "README.html links only $links files"
      echo "${page#"$top"/}: $links links, each to a file of the package"
    done
    grep -q '<table>' "$top/docs/tools.html" || fail "docs/tools.html has no table: the Markdown was not rendered"

    IFS=. read -r major minor patch <<< "$version"
    for binary in wendrel_traffic.dll wendrel-sim.exe wendrel-bgl.exe; do
      file="$top/$binary"
      if i686-w64-mingw32-objdump -h "$file" | grep -q '\.debug'; then fail "$binary is not stripped"; fi
      imports_only_system_dlls "$file"
      resource=$(i686-w64-mingw32-windres -i "$file" -O rc)
      for line in "FILEVERSION $major, $minor, ${patch:-0}, 0" "VALUE \"ProductName\", \"wendrel-traffic\"" \
        "VALUE \"ProductVersion\", \"$version\"" "VALUE \"FileVersion\", \"$version\"" \
        "VALUE \"OriginalFilename\", \"$binary\"" "VALUE \"FileDescription\", \""; do
        grep -qF "$line" <<< "$resource" || fail "$binary: the version resource has no '$line':
$resource"
      done
      echo "$binary: $(stat -c %s "$file") bytes, stripped, version resource $version"
    done

    cd "$work"
    for tool in wendrel-bgl wendrel-sim; do
      said=$(wine "$top/$tool.exe" --version)
      [ "$said" = "$tool $version"$'\r' ] || fail "$tool.exe --version says '$said'"
    done
    # The packaged schedule, with Windows line ends, compiles under Wine into a
    # folder with a space, named by drive letter, to the bytes of the native
    # build and of the package.
    out="$work/with space/compiled"
    (cd "$top" && wine ./wendrel-bgl.exe compile 'example\alpine_hub.txt' -o "$(winpath "$out")" -q) ||
      fail "wendrel-bgl.exe compile failed"
    for file in traffic.bgl taxipark.bgl; do
      cmp "$out/database/$file" "$native_example/database/$file" || fail "$file differs from the native build's"
      cmp "$out/database/$file" "$top/example/database/$file" || fail "$file differs from the package's"
      echo "compiled under Wine into $(winpath "$out"): $file same bytes as natively ($(stat -c %s "$out/database/$file") bytes)"
    done
    # Again over an older pair (spoilt here): both replaced, nothing left beside them.
    printf 'old' >> "$out/database/traffic.bgl"
    printf 'old' >> "$out/database/taxipark.bgl"
    wine "$top/wendrel-bgl.exe" compile "$(winpath "$top/example/alpine_hub.txt")" -o "$(winpath "$out")" -q ||
      fail "wendrel-bgl.exe compile over an existing pair failed"
    for file in traffic.bgl taxipark.bgl; do
      cmp "$out/database/$file" "$native_example/database/$file" || fail "the recompiled $file differs"
    done
    for file in "$out"/database/*; do
      case "$(basename "$file")" in
        traffic.bgl | taxipark.bgl) ;;
        *) fail "a compile over an existing pair left $file" ;;
      esac
    done
    wine "$top/wendrel-bgl.exe" check "$(winpath "$out")" 2> check.err || fail "check found something: $(cat check.err)"
    grep -qF "0 findings in $(winpath "$out")" check.err || fail "check said: $(cat check.err)"
    # Unpacked, wendrel-sim.exe runs the example beside it with the plug-in beside it.
    wine "$top/wendrel-sim.exe" --duration 10m --strict > sim.txt || fail "wendrel-sim.exe failed: $(tail -5 sim.txt)"
    grep -qF "root $(winpath "$top/example")" sim.txt || fail "wendrel-sim.exe did not run the example beside it"
    grep -q 'plug-in "Wendrel_TRAFFIC DLL"' sim.txt || fail "wendrel-sim.exe did not register the plug-in"
    echo "wendrel-sim.exe ran the packaged example with the packaged plug-in"
    ;;

  *)
    echo "unknown check: $what"
    exit 2
    ;;
esac
