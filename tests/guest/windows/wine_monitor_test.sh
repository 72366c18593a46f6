#!/bin/bash
# The Windows monitor under wine, inside the guest (run_guest.sh --wine):
# that it opens and closes cleanly, and what wine delivers of a uhid device
# plugged and unplugged while it watches: first with winebus on udev (the
# guest runs no udev daemon), then with its DisableUdevd setting, which
# watches /dev itself.
# usage: wine_monitor_test.sh WINE_HID_CHECK_EXE
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=wine_lib.sh
. "$here/wine_lib.sh"
exe=${1:?usage: wine_monitor_test.sh WINE_HID_CHECK_EXE}

# watch_round NAME: watches while a device is plugged and unplugged.
watch_round() {
    local name=$1 out=$log/$1.out stop=/tmp/$1.stop pid
    rm -f "$out" "$stop"
    timeout -k 5 130 wine "$exe" watch 120 "Z:$stop" >"$log/$name.raw" 2>>"$log/wine.err" &
    pid=$!
    local t0=$EPOCHREALTIME
    wait_for 120 grep -q '^watching' "$log/$name.raw"
    echo "$name: watching after $(seconds_since "$t0") s"
    check "$(grep -q '^watching: descriptor -1' "$log/$name.raw"; echo $?)" \
        "$name: open_monitor succeeds, no descriptor offered"

    start_device "$name-plugged" --uniq "$name-plugged"
    local t1=$EPOCHREALTIME
    if wait_for 20 grep -q '^added .*vid_16c0&pid_05df' "$log/$name.raw"; then
        echo "$name: arrival delivered after about $(seconds_since "$t1") s"
        delivered_add=1
    else
        echo "$name: no arrival delivered within 20 s"
        delivered_add=0
    fi
    # Whether the enumeration lists the arrival, which the window looks for:
    # in the watching program, and in a program started after it.
    if ((delivered_add)); then
        wait_for 12 grep -qE '^(listed|not listed|added .*[(].*, listed[)])' "$log/$name.raw"
        run_wine "$name-find" 60 "$exe" find
        if grep -q "^interface .*$name-plugged" "$log/$name-find.out"; then
            echo "$name: a program started after the arrival lists the new device"
        else
            echo "$name: a program started after the arrival does not list the new device either"
        fi
    fi
    kill "$(pgrep -f "uniq $name-plugged")" 2>/dev/null
    t1=$EPOCHREALTIME
    if wait_for 20 grep -q '^removed .*vid_16c0&pid_05df' "$log/$name.raw"; then
        echo "$name: removal delivered after about $(seconds_since "$t1") s"
        delivered_remove=1
    else
        echo "$name: no removal delivered within 20 s"
        delivered_remove=0
    fi
    touch "$stop"
    wait "$pid"
    rc=$?
    tr -d '\r' <"$log/$name.raw" >"$out" && rm -f "$log/$name.raw"
    check "$([[ $rc == 0 ]] && grep -qx closed "$out"; echo $?)" \
        "$name: the watch ended cleanly (exit $rc) after close_monitor"
    sed "s/^/$name: /" "$out"
}

start_device present --uniq wine-present
start_wine
watch_round udev
udev_add=$delivered_add udev_remove=$delivered_remove

# winebus reads its settings when it starts: restart wine after the change.
timeout 60 wine reg add 'HKLM\System\CurrentControlSet\Services\winebus' \
    /v DisableUdevd /t REG_DWORD /d 1 /f >>"$log/wine.err" 2>&1
timeout 30 wineserver -k
timeout 30 wineserver -w
start_wine
watch_round inotify
out=$log/inotify.out
check "$((delivered_add && delivered_remove ? 0 : 1))" \
    "inotify: the arrival and the removal are delivered"
added=$(sed -n 's/^added \(.*vid_16c0&pid_05df[^ ]*\) (.*/\1/p' "$out" | head -1)
removed=$(sed -n 's/^removed \(.*vid_16c0&pid_05df[^ ]*\) (.*/\1/p' "$out" | head -1)
check "$([[ -n $added && $added == "$removed" && $added == *inotify-plugged* ]]; echo $?)" \
    "inotify: the removal names the arrival's path, the new device's ($added)"
echo "delivered: udev bus arrival=$udev_add removal=$udev_remove," \
    "DisableUdevd arrival=$delivered_add removal=$delivered_remove"
finish_checks
