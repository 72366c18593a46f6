#!/bin/bash
# The Windows device layer under wine against virtual devices, inside the
# guest (run_guest.sh --wine). Devices, started by the runner in this order:
#   0  1234:5678, USB            (another device)
#   1  16c0:05df, USB, uniq vellomin-target, two words to read, request 15 fails
#   2  16c0:05df, Bluetooth, uniq z-bluetooth (the same IDs on another bus)
# wine gives the Bluetooth one a path of the same form as the USB one, and
# SetupAPI lists interfaces sorted by instance ID, which holds the uniq: so
# here it only has to come after the target (see README.md).
# usage: wine_device_test.sh WINE_HID_CHECK_EXE
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=wine_lib.sh
. "$here/wine_lib.sh"
exe=${1:?usage: wine_device_test.sh WINE_HID_CHECK_EXE}
target_log=$log/device1.log

start_wine

# Found among the others, with the 5-byte report (ID byte and one word).
# wine's first start in the guest takes 10-25 s under TCG.
run_wine find 150 "$exe" find
check $rc "find: exit status 0"
check "$(grep -q '^interface .*vid_1234&pid_5678' "$log/find.out" &&
         grep -q '^interface .*vid_16c0&pid_05df.*z-bluetooth' "$log/find.out"; echo $?)" \
    "find: the other two devices are listed"
check "$(grep -q '^opened: .*vid_16c0&pid_05df.*vellomin-target' "$log/find.out"; echo $?)" \
    "find: the USB device 16c0:05df is the one opened"
check "$(grep -c '^opened: ' "$log/find.out" | grep -qx 1; echo $?)" "find: exactly one interface opened"
check "$(grep -qx 'feature report length: 5' "$log/find.out"; echo $?)" "find: feature report length 5"

# Save all: twelve slot words (bytes that show the order within a word, the
# top bit, disabled slots as 0) and then the clock word.
clock=$(date +%s)
words=(0x04030201 0 0x80ff7f00 0xffffffff 1767254400 0 0x00000001 0x01000000 1767258000 0 0x7fffffff 86400 "$clock")
run_wine save 60 "$exe" set "${words[@]}"
check $rc "save: exit status 0"
check "$(grep -c ': ok$' "$log/save.out" | grep -qx ${#words[@]}; echo $?)" "save: all ${#words[@]} reports ok"
expected=$(for w in "${words[@]}"; do report_line $((w)); done)
got=$(set_lines "$target_log" | head -n ${#words[@]})
check "$([[ $got == "$expected" ]]; echo $?)" "save: the device got the ${#words[@]} reports byte for byte, in order, clock last"
[[ $got == "$expected" ]] || diff <(echo "$expected") <(echo "$got")
check "$(! grep -qE '^(SET|GET)' "$log/device0.log" "$log/device2.log"; echo $?)" \
    "save: the other devices got no request"

# An error reply fails that request only (requests 14 to 16 of the device).
run_wine error 60 "$exe" set 0x11 0x22 0x33
check "$([[ $rc == 1 ]]; echo $?)" "error: exit status 1"
check "$(grep -q '^set 2: 00 22 00 00 00: failed: .*error 31' "$log/error.out"; echo $?)" \
    "error: request 15 failed (error 31)"
check "$(grep -c ': ok$' "$log/error.out" | grep -qx 2; echo $?)" "error: the requests around it succeeded"
check "$(set_lines "$target_log" | sed -n 15p | grep -qx '00 22 00 00 00 word=34 fail=error'; echo $?)" \
    "error: the device answered request 15 with an error"

# Get Feature: the device's words come back byte for byte.
run_wine get 60 "$exe" get 2
check $rc "get: exit status 0"
check "$(grep -qx 'get 1: 00 01 02 03 04 word=67305985: ok' "$log/get.out" &&
         grep -qx 'get 2: 00 fe ff ff ff word=4294967294: ok' "$log/get.out"; echo $?)" \
    "get: both words read back"

finish_checks
