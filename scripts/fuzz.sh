#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer, UndefinedBehavior-
# Sanitizer, float-to-integer conversion checks) and runs each for as long as
# asked, keeping what they find.
#
#   scripts/fuzz.sh [--seconds N] [--jobs N] [--corpus DIR] [--coverage] [TARGET...]
#
#   --seconds N  how long each target runs (default 60)
#   --jobs N     fuzzing processes per target, run side by side (default 1)
#   --corpus DIR where the corpora are kept, one folder per target (default
#                $WT_FUZZ_CORPUS, else ~/.cache/wendrel-traffic/fuzz): outside
#                the repository, so that a long run goes on where the last ended
#   --coverage   after the run, prints the edges covered in each source file of
#                the plug-in, the simulated host and the compiler
#   --no-build   runs the targets as last built (for runs side by side)
#   TARGET       whole_path_fuzz, compile_fuzz, traffic_file_fuzz, taxi_file_fuzz,
#                import_fuzz (default: all five, one after the other)
#
# New corpora start from seeds made by the writer and from the example world.
# A crash is written to DIR/crashes/ and the script exits non-zero.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=60 jobs=1 coverage=no build_first=yes
corpus=${WT_FUZZ_CORPUS:-${HOME:-/tmp}/.cache/wendrel-traffic/fuzz}
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --corpus) corpus=$2; shift 2 ;;
    --coverage) coverage=yes; shift ;;
    --no-build) build_first=no; shift ;;
    -h | --help) sed -n '2,20s/^# \{0,1\}//p' "$0"; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(whole_path_fuzz compile_fuzz traffic_file_fuzz taxi_file_fuzz import_fuzz)
case "$seconds$jobs" in *[!0-9]*) echo "fuzz.sh: --seconds and --jobs take whole numbers" >&2; exit 2 ;; esac

source "$top/scripts/build-trees.sh"
build=$(tree_dir fuzz)
seeds="$build/fuzz-seeds"
if [ "$build_first" = yes ]; then
  configure_tree fuzz
  WT_BUILD_JOBS=${WT_FUZZ_BUILD_JOBS:-8} build_tree fuzz fuzz_targets example_world
  # The seeds, made afresh with each build, go into every corpus.
  rm -rf "$seeds"
  mkdir -p "$seeds"
  "$build/bin/fuzz_seeds" "$seeds" "$build/example" "$top/examples/alpine_hub.txt"
fi

seed_folder() {
  case "$1" in
    whole_path_fuzz) echo whole_path ;;
    compile_fuzz) echo compile ;;
    traffic_file_fuzz) echo traffic ;;
    taxi_file_fuzz) echo taxi ;;
    import_fuzz) echo import ;;
    *) return 1 ;;
  esac
}
dictionary() {
  case "$1" in
    compile_fuzz) echo "$top/fuzz/dictionaries/schedule_text.dict" ;;
    import_fuzz) echo "$top/fuzz/dictionaries/import.dict" ;;
    *) echo "$top/fuzz/dictionaries/data_file.dict" ;;
  esac
}

# Edges covered per source file of the code under test, summed from
# libFuzzer's list of covered and uncovered functions.
print_coverage() {
  local target=$1 dir=$2
  "$build/bin/$target" -runs=0 -print_coverage=1 -rss_limit_mb=4096 -timeout=120 "$dir" 2>&1 |
    awk '/^(COVERED|UNCOVERED)_FUNC:/ {
           split($5, e, "/"); file = $NF; sub(/:[0-9]+$/, "", file)
           if (file !~ /\/(src|sim|tools)\//) next
           sub(/.*\/(src|sim|tools)\//, "", file)
           total[file] += e[2]; if ($1 == "COVERED_FUNC:") covered[file] += e[1] }
         END { for (f in total) printf "  %-36s %5d/%-5d edges %5.1f%%\n", f, covered[f], total[f],
                 total[f] ? 100 * covered[f] / total[f] : 0 }' |
    sort
}

mkdir -p "$corpus/crashes"
failed=0
for target in "${targets[@]}"; do
  folder=$(seed_folder "$target") || { echo "fuzz.sh: no target $target" >&2; exit 2; }
  dir="$corpus/$target"
  logs="$corpus/logs/$target"
  mkdir -p "$dir" "$logs"
  rm -f "$logs"/fuzz-*.log
  cp -n "$seeds/$folder"/* "$dir"/ 2>/dev/null || true
  echo "fuzz.sh: $target for ${seconds} s x $jobs, corpus $dir"
  status=0
  (cd "$logs" && "$build/bin/$target" -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" \
     -dict="$(dictionary "$target")" -artifact_prefix="$corpus/crashes/$target-" -print_final_stats=1 \
     -rss_limit_mb=2048 -timeout=60 "$dir" >"$logs/run.log" 2>&1) || status=$?
  if [ "$jobs" -gt 1 ]; then cat "$logs"/fuzz-*.log >>"$logs/run.log" 2>/dev/null || true; fi
  # Executions over all the jobs (each job's log, or the run's own with one job).
  if [ "$jobs" -gt 1 ]; then job_logs=("$logs"/fuzz-*.log); else job_logs=("$logs/run.log"); fi
  awk '/^stat::number_of_executed_units/ {n += $2} END {printf "  executions: %d\n", n}' "${job_logs[@]}"
  echo "  corpus: $(find "$dir" -type f | wc -l) inputs"
  if [ $status -ne 0 ] || grep -qE 'ERROR: (AddressSanitizer|libFuzzer)|runtime error|==ERROR' "$logs/run.log"; then
    echo "fuzz.sh: $target FAILED (log: $logs/run.log)" >&2
    grep -E -A12 'ERROR|runtime error|whole_path_fuzz:|compile_fuzz:|import_fuzz:' "$logs/run.log" | head -40 >&2 || true
    failed=1
  fi
  [ "$coverage" = no ] || print_coverage "$target" "$dir"
done
exit $failed
