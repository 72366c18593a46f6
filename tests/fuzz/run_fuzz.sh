#!/bin/sh
# Builds one fuzz target with clang and runs it briefly:
#   run_fuzz.sh time_entry          the typed-time parser
#   run_fuzz.sh report_descriptor   the report descriptor parser
# Exits non-zero when it does not build or the fuzzer finds a crash.
# FUZZ_SECONDS overrides the run time (default 30).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../../src" && pwd)
seconds=${FUZZ_SECONDS:-30}
CXX=${CXX_FUZZ:-clang++}
target=${1:-}

# Per target: the code it parses with, its longest input, and its seeds,
# which seed() writes into the folder it is given.
case "$target" in
time_entry)
    code=$src/time_entry.cpp
    max_len=64
    seed() {
        for s in 8 14 930 0800 9:30 09.30 25:99 2460 ' 7:15 '; do
            printf '%s' "$s" > "$1/$(printf '%s' "$s" | tr ' :.' '_cd')"
        done
    }
    ;;
report_descriptor)
    code=$src/device/report_descriptor.cpp
    max_len=4096
    # The device's descriptor, a boot keyboard, and report IDs with Push/Pop.
    seed() {
        printf '\006\000\377\011\001\241\001\025\000\046\377\000\165\010\225\004\261\002\300' \
            > "$1/device"
        printf '\005\001\011\006\241\001\005\007\031\340\051\347\025\000\045\001\165\001\225\010\201\002\225\001\165\010\201\001\300' \
            > "$1/keyboard"
        printf '\241\001\205\001\165\010\225\010\244\205\002\225\002\261\002\264\261\002\376\002\000\261\002\300' \
            > "$1/ids"
    }
    ;;
*)
    echo "usage: $0 time_entry|report_descriptor" >&2
    exit 2
    ;;
esac

work=$(mktemp -d "${TMPDIR:-/tmp}/vellomin-fuzz-$target.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$CXX" -std=c++17 -g -O1 -Wall -Wextra -Werror \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$src" \
    "$here/fuzz_$target.cpp" "$code" \
    -o "$work/fuzz_$target"

mkdir "$work/corpus"
seed "$work/corpus"

cd "$work"
"$work/fuzz_$target" -max_total_time="$seconds" -max_len="$max_len" \
    -print_final_stats=1 "$work/corpus"
echo "fuzzing passed: ${seconds}s without a crash"
