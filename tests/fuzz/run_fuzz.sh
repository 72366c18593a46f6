#!/bin/sh
# Builds the typed-time fuzz target with clang and runs it briefly.
# Exits non-zero when it does not build or the fuzzer finds a crash.
# FUZZ_SECONDS overrides the run time (default 30).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../../src" && pwd)
seconds=${FUZZ_SECONDS:-30}
CXX=${CXX_FUZZ:-clang++}

work=$(mktemp -d "${TMPDIR:-/tmp}/vellomin-fuzz-time.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$CXX" -std=c++17 -g -O1 -Wall -Wextra -Werror \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$src" \
    "$here/fuzz_time_entry.cpp" "$src/time_entry.cpp" \
    -o "$work/fuzz_time_entry"

mkdir "$work/corpus"
for seed in 8 14 930 0800 9:30 09.30 25:99 2460 ' 7:15 '; do
    printf '%s' "$seed" > "$work/corpus/$(printf '%s' "$seed" | tr ' :.' '_cd')"
done

cd "$work"
"$work/fuzz_time_entry" -max_total_time="$seconds" -max_len=64 \
    -print_final_stats=1 "$work/corpus"
echo "fuzzing passed: ${seconds}s without a crash"
