#!/bin/sh
# Debian packages the guest tests need (run_guest.sh). Safe to run again.
set -eu
export DEBIAN_FRONTEND=noninteractive
run() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo -E "$@"; fi; }
# coreutils, grep and util-linux (flock) are Essential, so not listed. The
# wine tests build with mingw-w64 and run wine, Xvfb and xdotool in the guest
# straight from this machine's root.
# Another apt run may hold the lock: wait for it instead of failing.
apt="apt-get -o DPkg::Lock::Timeout=600 -q"
if [ "${VELLOMIN_SKIP_APT_UPDATE:-0}" != 1 ]; then
    run $apt update
fi
run $apt install -y --no-install-recommends \
    qemu-system-x86 linux-image-amd64 busybox-static cpio xz-utils zstd \
    fonts-dejavu-core fontconfig-config \
    g++-mingw-w64-x86-64 wine wine64 xvfb xdotool
