#!/bin/sh
# Start-up to the first painted window of the installed Windows program under
# wine against the Linux build of the same tree, side by side in one run on
# one virtual X display, each beside a bare Qt window built the same way:
# the bare window's time is wine's (or Linux's) own start-up, the rest is
# the program's. Both builds start in the same working folder with the same
# settings.cfg and style.qss. Then phases.py splits the wine start-ups.
#   bench/windows/run.sh [RUNS]    RUNS: start-ups per subject, default 20
set -eu
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
runs=${1:-20}

if [ -z "${VELLOMIN_BENCH_XVFB:-}" ]; then
    # The wine prefix's locale (prefix.sh).
    "$top/tools/locales.sh"
    VELLOMIN_WINDOWS_BENCH=1 sh "$top/tools/windows/build.sh" >/dev/null
    cmake -S "$top" -B "$top/build/windows/bench-linux" -DCMAKE_BUILD_TYPE=Release \
        -DVELLOMIN_TESTS=OFF >/dev/null
    cmake --build "$top/build/windows/bench-linux" -j"$(nproc)" --target vellomin_bench >/dev/null
    VELLOMIN_BENCH_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96 -nolisten tcp" sh "$0" "$@"
fi

work=$(mktemp -d)
# The prefix of the wine tests: Windows' dialog face, the locale wine needs.
. "$top/tests/windows/prefix.sh"
trap 'timeout 30 wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
new_prefix "$work/prefix" /dev/null
version=$(sed -n 's/^project(vellomin VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
timeout 300 wine "$top/build/windows/Vellomin-$version-setup.exe" /S
timeout 120 wineserver -w
winvar() { timeout 60 wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
instdir=$(timeout 60 winepath -u "$(winvar LOCALAPPDATA)\\Programs\\Vellomin" | sed 's|/$||')
workdir=$(timeout 60 winepath -u "$(winvar APPDATA)\\Vellomin" | sed 's|/$||')
# The probed program and the bare window beside the installed DLLs.
cp "$top/build/windows/bench/vellomin_probed.exe" "$top/build/windows/bench/bare_qt.exe" "$instdir/"
timeout 120 wineserver -w

lin=$top/build/windows/bench-linux/bench
cd "$workdir"
echo "# Start-up to first paint: Linux and wine, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo
echo "- machine: $(nproc) CPUs, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
echo "- $(wine --version), Xvfb, no window manager; Qt 5.15.8 on both (Debian's on Linux, built from"
echo "  Debian's source for Windows by tools/windows/qt.sh); $runs runs each, interleaved"
echo
# The first start with no wine server running: what a user sees once per session.
timeout 120 wineserver -k >/dev/null 2>&1 || true
cold=$(timeout 300 /usr/bin/python3 "$here/starter.py" 1 "cold=wine $instdir/vellomin_probed.exe" | awk '{ print $2 }')
# The rest with the server kept running, as it is while a session lasts.
timeout 60 wineserver -w
wineserver -p
timeout 1200 /usr/bin/python3 "$here/starter.py" "$runs" \
    "linux_bare=env QT_QPA_PLATFORM=xcb $lin/bare_qt" \
    "linux_vellomin=env QT_QPA_PLATFORM=xcb $lin/vellomin_probed" \
    "wine_bare=wine $instdir/bare_qt.exe" \
    "wine_vellomin=wine $instdir/vellomin_probed.exe" >"$work/times.txt"
get() { awk -v n="$1" -v f="$2" '$1 == n { print $f }' "$work/times.txt"; }
echo "| start-up to first paint, ms (median, min-max) | Linux | wine |"
echo "|---|---|---|"
echo "| bare Qt window | $(get linux_bare 2) ($(get linux_bare 3)-$(get linux_bare 4)) | $(get wine_bare 2) ($(get wine_bare 3)-$(get wine_bare 4)) |"
echo "| Vellomin | $(get linux_vellomin 2) ($(get linux_vellomin 3)-$(get linux_vellomin 4)) | $(get wine_vellomin 2) ($(get wine_vellomin 3)-$(get wine_vellomin 4)) |"
echo "| Vellomin minus bare window | $(($(get linux_vellomin 2) - $(get linux_bare 2))) | $(($(get wine_vellomin 2) - $(get wine_bare 2))) |"
echo
echo "First start of Vellomin under wine with no wine server running: $cold ms."
echo
echo "Where the wine start-up goes (wine's load trace, $runs runs each, medians in ms; the trace"
echo "itself slows each start a little):"
echo
timeout 1200 /usr/bin/python3 "$here/phases.py" "$runs" "bare Qt window=wine $instdir/bare_qt.exe" \
    "Vellomin=wine $instdir/vellomin_probed.exe"
