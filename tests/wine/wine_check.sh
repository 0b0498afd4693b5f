#!/usr/bin/env bash
# Checks of the Windows build, run under Wine. Usage:
#   wine_check.sh exports   WINDOWS_BIN
#   wine_check.sh eh-probe  WINDOWS_BIN
#   wine_check.sh sim-runs  WINDOWS_BIN ROOT
#   wine_check.sh traces    WINDOWS_BIN ROOT NATIVE_SIM TRACE_COMPARE WORKDIR
#   wine_check.sh unit      SUITE.exe FOLDER   (a GoogleTest suite, run in FOLDER)
# Each check passes by its exit status, never by what it prints.
set -euo pipefail
what=$1
bin=$2
export WINEDEBUG=-all
: "${WINEPREFIX:?WINEPREFIX must name the prefix made by wineboot --init}"

winpath() { printf 'Z:%s' "$1"; }

case "$what" in
  exports)
    dump=$(i686-w64-mingw32-objdump -p "$bin/wendrel_traffic.dll")
    names=$(printf '%s\n' "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | grep -E '^\s+\[' | awk '{print $NF}' | sort | tr '\n' ' ')
    expected="DLLGetReferenceNumber DLLGetSDKVersion DLLInit DLLInitPrivate DLLKill "
    if [ "$names" != "$expected" ]; then
      echo "exports are '$names', expected '$expected'"; exit 1
    fi
    imports=$(printf '%s\n' "$dump" | awk '/DLL Name:/ {print tolower($3)}' | sort -u | tr '\n' ' ')
    for dll in $imports; do
      case "$dll" in
        kernel32.dll|msvcrt.dll|user32.dll|advapi32.dll|ntdll.dll) ;;
        *) echo "imports a non-system DLL: $dll (all imports: $imports)"; exit 1 ;;
      esac
    done
    echo "exports: $names"; echo "imports: $imports"
    ;;
  eh-probe)
    cd "$bin" && wine eh_probe_host.exe
    ;;
  sim-runs)
    root=$3
    out=$(cd "$bin" && wine wendrel-sim.exe --root "$(winpath "$root")" --time 12:00 --duration 20m --strict)
    printf '%s\n' "$out"
    grep -q 'DLLInit' <<< "$out" || { echo "the summary does not show the plug-in registered (DLLInit)"; exit 1; }
    ;;
  traces)
    root=$3 native=$4 compare=$5 work=$6
    mkdir -p "$work"
    args=(--time 11:50 --duration 30m --step 1 --strict)
    "$native" --root "$root" "${args[@]}" --trace "$work/native.jsonl" > "$work/native.txt"
    (cd "$bin" && wine wendrel-sim.exe --root "$(winpath "$root")" "${args[@]}" --trace "$(winpath "$work/wine.jsonl")") > "$work/wine.txt"
    "$compare" "$work/native.jsonl" "$work/wine.jsonl"
    ;;
  unit)
    suite=$2 folder=$3
    cd "$folder" && wine "$suite" --gtest_brief=1
    ;;
  *)
    echo "unknown check: $what"; exit 2 ;;
esac
