#!/bin/sh
# The one place that installs Debian 12 packages, a list per purpose:
#   deps.sh run           build and run Vellomin (tools/run.sh)
#   deps.sh screenshots   run, and what tools/screenshots.sh asks X with
#   deps.sh guest         the tests that boot a QEMU guest (tests/guest/)
#   deps.sh windows       the Windows build: Qt for Windows from source
#                         (tools/windows/qt.sh), the package
#                         (tools/windows/build.sh), its tests under wine
#                         (tests/windows/run.sh) and the device layer's
#                         cross-build (tools/windows-check/build.sh)
#   deps.sh deb           the Debian package check (packaging/ci-package.sh)
#   deps.sh test          everything tools/test.sh needs: all of the above
# Packages already installed are not fetched again; when all are there, apt
# is not asked at all. VELLOMIN_QUIET=1 keeps apt to its errors.
set -eu

# Without a display run.sh finds the window with xdotool for its picture.
# The program hands print jobs to CUPS itself (libcups2-dev), so that a
# refused job is known. lrelease and lupdate (qttools5-dev-tools, found by
# CMake through qttools5-dev) compile the program's translations; Qt's own
# texts in Russian come from qttranslations5-l10n, at run time and into the
# Windows package. The device layer follows udev's announcements of hidraw
# nodes through libudev (libudev-dev, found with pkg-config).
RUN_PACKAGES="cmake make g++ pkg-config qtbase5-dev qtbase5-dev-tools libcups2-dev libudev-dev
    qttools5-dev qttools5-dev-tools qttranslations5-l10n
    fonts-dejavu-core fonts-dejavu-extra
    xvfb xauth imagemagick xdotool locales"
# xwininfo and xrdb; xdotool also types into the schedule window and the
# first-run dialog, and pdftoppm renders the printout for the README.
SCREENSHOT_PACKAGES="x11-utils x11-xserver-utils poppler-utils"
# coreutils, grep and util-linux (flock, setpriv) are Essential, so not listed.
# The wine tests build with mingw-w64 and run wine, Xvfb and xdotool in the
# guest straight from this machine's root; the monitor's udev test starts
# this machine's systemd-udevd (udev) there.
GUEST_PACKAGES="qemu-system-x86 linux-image-amd64 busybox-static cpio xz-utils zstd
    fonts-dejavu-core fontconfig-config
    g++-mingw-w64-x86-64-posix wine wine64 xvfb xdotool udev"
# Every Windows binary is built with the posix thread-model compilers (the
# toolchain file), which Qt for Windows is built with too; mingw-w64 brings
# the i686 ones that windows-check also tries. qt.sh fetches Debian's source
# package (dpkg-dev) and configures it (perl, python3). The installer is
# nsis, the portable folder a zip, and icoutils reads the exe's resources.
# Under wine: fonts-wine for the Tahoma that Windows gives its dialogs,
# xdotool and x11-utils to find and drive the windows, libx11 for a tiny
# close helper, pdftotext for the exported schedule.
WINDOWS_PACKAGES="mingw-w64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
    binutils-mingw-w64-x86-64 perl python3 dpkg-dev xz-utils
    nsis zip unzip icoutils
    wine wine64 fonts-wine xdotool x11-utils gcc libx11-dev poppler-utils"
# cpack finds the package's dependencies with dpkg-shlibdeps and file; the
# check validates the desktop file.
DEB_PACKAGES="dpkg-dev desktop-file-utils file"
# Sanitizer and fuzzer runtimes, the benchmarks' valgrind, the time zones
# that the daylight-saving tests name, and pdftotext for the printed
# schedule. The printing test starts a cupsd of its own (cups) with a PDF
# printer queue (printer-driver-cups-pdf); the system's service is left
# alone. The screen reader's test listens to the program through AT-SPI
# (at-spi2-core, python3-pyatspi) in a session bus of its own
# (dbus-run-session, from dbus), and puts the bus's address where the
# toolkit looks for it (xprop, from x11-utils).
TEST_ONLY_PACKAGES="clang libclang-rt-14-dev valgrind tzdata poppler-utils
    cups printer-driver-cups-pdf at-spi2-core python3-pyatspi dbus x11-utils"

purpose=${1:-}
case $purpose in
run) packages=$RUN_PACKAGES ;;
screenshots) packages="$RUN_PACKAGES $SCREENSHOT_PACKAGES" ;;
guest) packages=$GUEST_PACKAGES ;;
# The wine tests build the Linux program too, to compare the two.
windows) packages="$RUN_PACKAGES $WINDOWS_PACKAGES" ;;
deb) packages="$RUN_PACKAGES $DEB_PACKAGES" ;;
test)
    packages="$RUN_PACKAGES $GUEST_PACKAGES $WINDOWS_PACKAGES $DEB_PACKAGES
        $TEST_ONLY_PACKAGES"
    ;;
*)
    echo "usage: $0 run|screenshots|guest|windows|deb|test" >&2
    exit 2
    ;;
esac

missing=""
for p in $packages; do
    case " $missing " in *" $p "*) continue ;; esac
    dpkg-query -W -f '${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' \
        || missing="$missing $p"
done
if [ -z "$missing" ]; then
    [ "${VELLOMIN_QUIET:-0}" = 1 ] || echo "deps: the $purpose packages are installed already"
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        self="$(cd "$(dirname "$0")" && pwd)/deps.sh"
        echo "deps: installing the $purpose packages needs root and there is no sudo:" \
            "run su -c '$self $purpose' (root's password), or as root install sudo" \
            "and add $(id -un) to the sudo group, then run this again" >&2
        exit 1
    fi
    exec sudo VELLOMIN_QUIET="${VELLOMIN_QUIET:-0}" "$0" "$@"
fi
export DEBIAN_FRONTEND=noninteractive
# Another apt run may hold the lock: wait for it instead of failing.
apt="apt-get -o DPkg::Lock::Timeout=600"
if [ "${VELLOMIN_QUIET:-0}" = 1 ]; then
    apt="$apt -qq"
    exec >/dev/null # errors still go to standard error
fi
echo "deps: installing:$missing"
$apt update
# shellcheck disable=SC2086 # a list of package names
$apt install -y --no-install-recommends $missing
