#!/usr/bin/env bash
# Builds everything and runs every test, warnings as errors: the native build under AddressSanitizer
# and UndefinedBehaviorSanitizer, the 32-bit Windows build with the release
# package (scripts/package.sh), the GoogleTest suites built for Windows, and
# the checks of the Windows build and those suites under Wine; then a
# simulated day of the soak (scripts/soak.sh) under the sanitizers, and each
# fuzz target for a short while (scripts/fuzz.sh, clang, a fresh corpus).
# Between the builds and the tests, the lint gate (scripts/lint.sh:
# clang-format and clang-tidy).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" test
jobs=$(nproc 2>/dev/null || echo 2)

# Every warning of the project's own code fails the build here, in every
# tree (scripts/build-trees.sh: the other scripts build them the same way).
export WT_WERROR=ON
source "$top/scripts/build-trees.sh"

native=$(tree_dir native)
"$top/scripts/package.sh"
configure_tree windows-tests
build_tree windows-tests
configure_tree native
build_tree native
"$top/scripts/lint.sh" "$native"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir "$native" --output-on-failure -j "$jobs" -LE wine

# A simulated day at the example's hub and at a generated one, 20 % of
# creations failing, checked frame by frame under the sanitizers.
"$top/scripts/soak.sh" --build "$native" --days 1 --plans 1000 --hub 100 --fail-create 0.2
# Every fuzz target for 20 s from the seeds; what it finds is kept in build/.
fuzz_corpus="$top/build/fuzz-ci"
rm -rf "$fuzz_corpus"
"$top/scripts/fuzz.sh" --seconds 20 --corpus "$fuzz_corpus"

# Wine: one prefix, initialised once; first starts of Wine in parallel collide.
# One wineserver kept up for the whole run: by default it exits a few seconds
# after its last client, and a program started in that moment dies with
# "wine client error: recvmsg: Connection reset by peer". Its service
# processes are started once here, away from the tests' output: started by a
# test they would hold its output pipe open, and ctest would wait for them.
export WINEPREFIX="$top/build/wineprefix" WINEDEBUG=-all
wineboot --init >/dev/null 2>&1 || true
wineserver --wait || true
wineserver --persistent
trap 'wineserver --kill 2>/dev/null || true' EXIT
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
ctest --test-dir "$native" --output-on-failure -j 1 -L wine
