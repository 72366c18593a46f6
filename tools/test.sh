#!/bin/sh
# Installs what the tests need, then builds and runs every test: the normal
# build (with the device tests that boot Debian's kernel in QEMU), the same
# tests under address and undefined-behaviour sanitizers, the
# mingw-w64 build of the Windows backend, the Windows package (zip and
# installer) installed and run under wine, a short fuzzing run, and the Debian
# package built, installed, started once and removed again.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/deps.sh"
VELLOMIN_SKIP_APT_UPDATE=1 sh "$top/tests/guest/install-deps.sh" >/dev/null
jobs=$(nproc)

for kind in plain sanitize; do
    build="$top/build/test-$kind"
    sanitize=OFF
    [ "$kind" = sanitize ] && sanitize=ON
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVELLOMIN_SANITIZE=$sanitize >/dev/null
    cmake --build "$build" -j"$jobs" >/dev/null
    echo "== $kind build"
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0" \
        ctest --test-dir "$build" -j"$jobs" --output-on-failure
done

echo "== Windows backend, cross-built"
sh "$top/tools/windows-check/build.sh"
echo "== Windows package: built, installed and run under wine"
sh "$top/tests/windows/run.sh"
echo "== descriptor parser, fuzzed"
FUZZ_SECONDS=${FUZZ_SECONDS:-30} sh "$top/tests/device/run_fuzz.sh"
echo "== Debian package: build, install, start, remove"
sh "$top/packaging/ci-package.sh"
echo "== all tests passed"
