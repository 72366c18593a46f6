#!/bin/sh
# PID 1 of the test guest (busybox ash). run_guest.sh writes /etc/guest/*
# and reads the @@...@@ markers this prints on the serial console.

export PATH=/usr/bin:/usr/sbin:/bin:/sbin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev 2>/dev/null
mkdir -p /dev/pts /dev/shm /tmp /run /run/user/0 /root /var/log/guest
mount -t tmpfs -o mode=1777 tmpfs /dev/shm
chmod 1777 /tmp
chmod 700 /run/user/0

. /etc/guest/config

mark() { echo "@@VG:$TOKEN:$*@@"; }

# Ends the run; the host reads the status from the last marker it saw.
finish() {
    mark "STATUS:$1"
    for f in /var/log/guest/*; do
        [ -f "$f" ] || continue
        name=${f##*/}
        mark "LOG-BEGIN:$name"
        cat "$f"
        # a log without a final newline must not swallow the end marker
        [ -n "$(tail -c 1 "$f")" ] && echo
        mark "LOG-END:$name"
    done
    mark DONE
    sync
    poweroff -f
    sleep 60
}

mark BOOT

while read -r mod; do
    [ -n "$mod" ] || continue
    if ! insmod "/lib/guest-modules/$mod"; then
        echo "guest: insmod $mod failed"
        finish 125
    fi
done < /etc/guest/modules.order

i=0
while [ ! -c /dev/uhid ]; do
    i=$((i + 1))
    if [ $i -gt 500 ]; then
        echo "guest: /dev/uhid did not appear"
        finish 125
    fi
    usleep 10000
done

# Devices asked for with run_guest.sh --device: started before the test,
# their nodes exported as VELLOMIN_GUEST_HIDRAW_<n>.
n=0
while read -r line; do
    [ -n "$line" ] || continue
    eval "set -- $line"
    rm -f "/run/device$n.ready"
    /bin/uhid_device --log "/var/log/guest/device$n.log" --ready "/run/device$n.ready" "$@" \
        </dev/null &
    i=0
    while [ ! -f "/run/device$n.ready" ]; do
        i=$((i + 1))
        if [ $i -gt 1000 ] || ! kill -0 $! 2>/dev/null; then
            echo "guest: device $n did not become ready"
            finish 125
        fi
        usleep 10000
    done
    export "VELLOMIN_GUEST_HIDRAW_$n=$(cat "/run/device$n.ready")"
    n=$((n + 1))
done < /etc/guest/devices
export VELLOMIN_GUEST_DEVICES=$n

export HOME=/root TMPDIR=/tmp XDG_RUNTIME_DIR=/run/user/0 LANG=C.UTF-8
export VELLOMIN_GUEST=1 VELLOMIN_UHID_DEVICE=/bin/uhid_device VELLOMIN_GUEST_LOGDIR=/var/log/guest
export QT_QPA_PLATFORM=offscreen
[ -d "$QT_PLATFORM_DIR" ] && export QT_QPA_PLATFORM_PLUGIN_PATH="$QT_PLATFORM_DIR"
[ -f /etc/guest/env ] && . /etc/guest/env

mark START
cd /guest
eval "set -- $(cat /etc/guest/cmd)"
"$@" </dev/null
finish $?
