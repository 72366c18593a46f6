#!/bin/sh
# Screenshots of the Windows package as a Windows user sees it: under wine,
# in a fresh prefix with Windows' dialog face (tests/windows/prefix.sh), at
# 100 % on a virtual X display. The installer's pages (folder, finish, and
# its box over a running program), the main window and the schedule window
# (F2), with the sample style sheet. Into build/windows/screenshots/; with
# --docs also into docs/windows-*.png.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
shots=$top/build/windows/screenshots

if [ -z "${VELLOMIN_SHOTS_XVFB:-}" ]; then
    # The wine prefix's locale (prefix.sh).
    "$top/tools/locales.sh"
    sh "$here/build.sh" >/dev/null
    rm -rf "$shots"
    mkdir -p "$shots"
    VELLOMIN_SHOTS_XVFB=1 xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96 -nolisten tcp" sh "$0" "$@"
    if [ "${1:-}" = --docs ]; then
        for name in setup-folder setup-finish setup-running window schedule; do
            cp "$shots/$name.png" "$top/docs/windows-$name.png"
        done
    fi
    echo "Screenshots in $shots"
    exit 0
fi

fail() { echo "screenshots: FAILED: $*" >&2; exit 1; }
. "$top/tests/windows/prefix.sh"
new_prefix "$shots/prefix" "$shots/wineboot.log" || fail "making the wine prefix"
trap 'timeout 30 wineserver -k >/dev/null 2>&1 || true' EXIT
version=$(sed -n 's/^project(vellomin VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
setup=$top/build/windows/Vellomin-$version-setup.exe
workdir=$(timeout 60 winepath -u "$(timeout 60 wine cmd /c echo '%APPDATA%' | tr -d '\r')\\Vellomin" | sed 's|/$||')

# Waits up to 120 s for a visible window of class $1 other than those in $2.
wait_for() {
    i=0
    while [ "$i" -lt 400 ]; do
        for w in $(xdotool search --onlyvisible --classname "$1" 2>/dev/null); do
            case " ${2:-} " in *" $w "*) ;; *) echo "$w"; return 0 ;; esac
        done
        i=$((i + 1))
        sleep 0.3
    done
    return 1
}
# The window $1 as shown, into $2.png.
shoot() {
    sleep 1.5
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window root -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$shots/$2.png"
    echo "$2: ${WIDTH}x$HEIGHT"
}
key() { xdotool windowfocus --sync "$1" 2>/dev/null || true; sleep 0.3; xdotool key "$2"; }
# Starts the installer and takes the language it offers first, the
# system's; prints the window that follows.
start_setup() {
    timeout 600 wine "$setup" >/dev/null 2>&1 &
    language=$(wait_for 'setup\.exe$') || fail "no language choice"
    key "$language" Return
    wait_for 'setup\.exe$' "$language"
}

page=$(start_setup) || fail "no installer window"
shoot "$page" setup-folder
key "$page" Return
# The install runs; the finish page follows in the same window.
sleep 8
shoot "$page" setup-finish
# A schedule to show: box 1 with a name and two calls, box 2 with one.
cat >"$workdir/settings.cfg" <<END
[General]
NUM_BOX=4
NUM_BOX_CALL=3

[names]
name1=\x410\x441\x43f\x438\x440\x438\x43d
name2=\x412\x438\x442\x430\x43c\x438\x43d D

[times]
time1=$(date -d 'tomorrow 08:30' +%s)
time2=$(date -d 'tomorrow 20:00' +%s)
time4=$(date -d 'tomorrow 09:45' +%s)

[used]
use1=1
use2=1
use4=1
END
# "Готово" with "Запустить" ticked starts the program in its working folder.
key "$page" Return
main=$(wait_for '^vellomin\.exe$') || fail "no program window"
shoot "$main" window
key "$main" F2
schedule=$(wait_for '^vellomin\.exe$' "$main") || fail "no schedule window"
shoot "$schedule" schedule

again=$(start_setup) || fail "no second installer window"
key "$again" Return
box=$(wait_for 'setup\.exe$' "$again") || fail "no box over the running program"
shoot "$box" setup-running
