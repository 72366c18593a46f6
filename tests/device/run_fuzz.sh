#!/bin/sh
# Builds the report descriptor fuzz target with clang and runs it briefly.
# Exits non-zero when it does not build or the fuzzer finds a crash.
# FUZZ_SECONDS overrides the run time (default 30).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../../src" && pwd)
seconds=${FUZZ_SECONDS:-30}
CXX=${CXX_FUZZ:-clang++}

work=$(mktemp -d "${TMPDIR:-/tmp}/vellomin-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$CXX" -std=c++17 -g -O1 -Wall -Wextra -Werror \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$src" \
    "$here/fuzz_report_descriptor.cpp" "$src/device/report_descriptor.cpp" \
    -o "$work/fuzz_report_descriptor"

# Seeds: the device's descriptor, a boot keyboard, and report IDs with Push/Pop.
mkdir "$work/corpus"
printf '\006\000\377\011\001\241\001\025\000\046\377\000\165\010\225\004\261\002\300' \
    > "$work/corpus/device"
printf '\005\001\011\006\241\001\005\007\031\340\051\347\025\000\045\001\165\001\225\010\201\002\225\001\165\010\201\001\300' \
    > "$work/corpus/keyboard"
printf '\241\001\205\001\165\010\225\010\244\205\002\225\002\261\002\264\261\002\376\002\000\261\002\300' \
    > "$work/corpus/ids"

cd "$work"
"$work/fuzz_report_descriptor" -max_total_time="$seconds" -max_len=4096 \
    -print_final_stats=1 "$work/corpus"
echo "fuzzing passed: ${seconds}s without a crash"
