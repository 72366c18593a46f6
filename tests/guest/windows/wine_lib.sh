# shellcheck shell=bash
# Shared by the wine test scripts that run inside the guest (bash, sourced).
# Program output goes to files in $log: on the serial console wine writes
# terminal escape codes, and the runner prints these files at the end.

log=${VELLOMIN_GUEST_LOGDIR:-/tmp}
passes=0 failures=0

check() { # CONDITION-STATUS TEXT: pass when the status is 0
    if [[ $1 == 0 ]]; then
        echo "PASS: $2"
        passes=$((passes + 1))
    else
        echo "FAIL: $2"
        failures=$((failures + 1))
    fi
}

# One line per check; 0 only when every check passed.
finish_checks() {
    echo "checks: $passes passed, $failures failed"
    timeout 20 wineserver -k 2>/dev/null
    ((failures == 0 && passes > 0))
}

seconds_since() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }'; }

# Keeps wineserver (and with it winebus and its view of the devices) alive
# between the programs of one test, so only the first start is slow.
start_wine() {
    [[ -n ${WINEPREFIX:-} ]] || { echo "FAIL: no WINEPREFIX (run through run_guest.sh --wine)"; exit 1; }
    wineserver -p || { echo "FAIL: wineserver did not start"; exit 1; }
}

# run_wine NAME LIMIT PROGRAM ARGS...: stdout to $log/NAME.out (Windows
# line ends made Unix ones), stderr to $log/wine.err; sets $rc and prints
# how long it took.
run_wine() {
    local name=$1 limit=$2 t0=$EPOCHREALTIME
    shift 2
    timeout -k 5 "$limit" wine "$@" >"$log/$name.raw" 2>>"$log/wine.err"
    rc=$?
    tr -d '\r' <"$log/$name.raw" >"$log/$name.out" && rm -f "$log/$name.raw"
    echo "$name: exit $rc after $(seconds_since "$t0") s"
}

# Words of the SET lines in a uhid_device log, as "bytes word" lines.
set_lines() { sed -n 's/^SET \(.*\)$/\1/p' "$1"; }

# The report for WORD as the device logs it: report ID 0, little-endian.
report_line() {
    local w=$1
    printf '00 %02x %02x %02x %02x word=%u\n' $((w & 255)) $((w >> 8 & 255)) \
        $((w >> 16 & 255)) $((w >> 24 & 255)) "$w"
}

# wait_for SECONDS COMMAND...: polls COMMAND every half second.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.5
    done
}

# start_device NAME ARGS...: a virtual device logging to $log/NAME.log. Start
# devices before wine: without udevd, winebus sees only those present when it
# starts.
start_device() {
    local name=$1 ready=/tmp/$1.ready
    shift
    rm -f "$ready"
    "$VELLOMIN_UHID_DEVICE" --log "$log/$name.log" --ready "$ready" "$@" </dev/null &
    wait_for 10 test -s "$ready" || { echo "FAIL: device $name did not start"; exit 1; }
}
