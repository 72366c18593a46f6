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

# run_guest.sh --host-root: the host's / read-only over virtio-9p, made
# writable by a tmpfs overlay, becomes the test's root. The devices above
# keep running outside it; their nodes and logs are shared.
enter_host_root() {
    r=/newroot
    mkdir -p /host /overlay $r
    mount -t 9p -o trans=virtio,version=9p2000.L,msize=262144,cache=loose,ro hostroot /host \
        || return 1
    mount -t tmpfs -o mode=755 tmpfs /overlay && mkdir -p /overlay/upper /overlay/work || return 1
    mount -t overlay -o lowerdir=/host,upperdir=/overlay/upper,workdir=/overlay/work overlay $r \
        || return 1
    mount -t proc proc $r/proc && mount -t sysfs sysfs $r/sys && mount -t devtmpfs devtmpfs $r/dev \
        || return 1
    mkdir -p $r/dev/shm $r/run $r/guest $r/var/log/guest
    # devtmpfs has no /dev/fd: bash's <(...) and wine use it.
    ln -sf /proc/self/fd $r/dev/fd
    for n in 0:stdin 1:stdout 2:stderr; do ln -sf /proc/self/fd/${n%%:*} $r/dev/${n#*:}; done
    mount -t tmpfs -o mode=1777 tmpfs $r/dev/shm && mount -t tmpfs -o mode=755 tmpfs $r/run || return 1
    mkdir -p $r/run/user/0 && chmod 700 $r/run/user/0
    mount -o bind /guest $r/guest && mount -o bind /var/log/guest $r/var/log/guest || return 1
    # The host's servers are not running here: no stale sockets or locks.
    rm -rf $r/tmp/.wine-0 $r/tmp/.X11-unix $r/tmp/.X*-lock
}

export HOME=/root TMPDIR=/tmp XDG_RUNTIME_DIR=/run/user/0 LANG=C.UTF-8
export VELLOMIN_GUEST=1 VELLOMIN_UHID_DEVICE="$GUEST_UHID" VELLOMIN_GUEST_LOGDIR=/var/log/guest
if [ "$HOST_ROOT" != 1 ]; then
    export QT_QPA_PLATFORM=offscreen
    [ -d "$QT_PLATFORM_DIR" ] && export QT_QPA_PLATFORM_PLUGIN_PATH="$QT_PLATFORM_DIR"
fi
[ -f /etc/guest/env ] && . /etc/guest/env

if [ "$HOST_ROOT" = 1 ] && ! enter_host_root; then
    echo "guest: cannot mount the host's root"
    finish 125
fi

mark START
eval "set -- $(cat /etc/guest/cmd)"
if [ "$HOST_ROOT" = 1 ]; then
    cd /newroot/guest && chroot /newroot "$@" </dev/null
else
    cd /guest && "$@" </dev/null
fi
finish $?
