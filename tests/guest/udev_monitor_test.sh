#!/bin/sh
# Starts Debian's systemd-udevd inside the guest (run_guest.sh --host-root:
# the host's root, its rules included) with the test device's rule, then
# runs guest_monitor on udev's own monitor.
# usage: udev_monitor_test.sh GUEST_MONITOR RULES_DIR
set -u
monitor=${1:?usage: udev_monitor_test.sh GUEST_MONITOR RULES_DIR}
rules=${2:?usage: udev_monitor_test.sh GUEST_MONITOR RULES_DIR}
udevd=/lib/systemd/systemd-udevd
if [ ! -x "$udevd" ]; then
    echo "SKIP: no $udevd (package udev)"
    exit 77
fi
mkdir -p /etc/udev/rules.d /run/udev
cp "$rules"/*.rules /etc/udev/rules.d/
"$udevd" --daemon >"$VELLOMIN_GUEST_LOGDIR/udevd.log" 2>&1
i=0
while [ ! -e /run/udev/control ]; do
    i=$((i + 1))
    if [ $i -gt 500 ]; then
        echo "FAIL: systemd-udevd did not start"
        exit 1
    fi
    sleep 0.01
done
"$monitor" udev
status=$?
udevadm control --exit 2>/dev/null
exit $status
