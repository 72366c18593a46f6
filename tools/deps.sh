#!/bin/sh
# Installs what building, running and testing Vellomin needs on Debian 12.
set -eu
if [ "$(id -u)" -ne 0 ]; then
    exec sudo "$0" "$@"
fi
export DEBIAN_FRONTEND=noninteractive
apt-get -o DPkg::Lock::Timeout=600 update -qq
apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends \
    cmake make g++ qtbase5-dev qtbase5-dev-tools \
    xvfb xauth x11-apps imagemagick fonts-dejavu-core fonts-dejavu-extra \
    clang libclang-rt-14-dev mingw-w64 \
    nsis zip unzip icoutils wine wine64 xdotool x11-utils libx11-dev python3 \
    dpkg-dev desktop-file-utils file valgrind "$@" >/dev/null
