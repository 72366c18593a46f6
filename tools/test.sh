#!/bin/sh
# Installs what the tests need, then builds and runs every test: the normal
# build (with the device tests that boot Debian's kernel in QEMU), the same
# tests under address and undefined-behaviour sanitizers, the
# mingw-w64 build of the Windows backend, the Windows package (zip and
# installer) installed and run under wine, a short fuzzing run, and the Debian
# package built, installed, started once and removed again.
# VELLOMIN_QUIET=1 hides the install and build output unless a step fails;
# the test results are always shown.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
. "$top/tools/step.sh"

say() { echo "== $*"; }

say "Installing test dependencies…"
"$top/tools/deps.sh" test
"$top/tools/locales.sh"

# First, so that the guest's wine test finds the program it runs.
say "Windows package: built, installed and run under wine"
sh "$top/tests/windows/run.sh"

for kind in plain sanitize; do
    build="$top/build/test-$kind"
    sanitize=OFF
    [ "$kind" = sanitize ] && sanitize=ON
    say "Configuring the $kind build…"
    step "$top/build/test-step.log" cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVELLOMIN_SANITIZE=$sanitize
    say "Building the $kind build…"
    step "$top/build/test-step.log" cmake --build "$build" -j"$jobs"
    say "Testing the $kind build…"
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0" \
        ctest --test-dir "$build" -j"$jobs" --output-on-failure
done

say "Windows backend, cross-built"
sh "$top/tools/windows-check/build.sh"
say "descriptor parser, fuzzed"
sh "$top/tests/fuzz/run_fuzz.sh" report_descriptor
say "typed time parser, fuzzed"
sh "$top/tests/fuzz/run_fuzz.sh" time_entry
say "Debian package: build, install, start, remove"
sh "$top/packaging/ci-package.sh"
say "all tests passed"
