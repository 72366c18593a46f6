#!/bin/sh
# Builds Vellomin and starts it in a working folder with the sample
# settings.cfg and style.qss. Without a display it runs on a virtual X
# display, saves a screenshot and stops. Installs only what building and
# running needs (tools/deps.sh run); the test tools come with tools/test.sh.
# VELLOMIN_QUIET=1 prints only errors and the last line.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build"
. "$top/tools/step.sh"

say() { [ "$quiet" = 1 ] || echo "run: $*"; }

say "Installing build dependencies…"
"$top/tools/deps.sh" run
"$top/tools/locales.sh"
say "Configuring…"
step "$build/run.log" cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELLOMIN_TESTS=OFF
say "Building…"
step "$build/run.log" cmake --build "$build" -j"$(nproc)"

work="$build/run"
mkdir -p "$work"
[ -f "$work/settings.cfg" ] || cp "$top/samples/settings.cfg" "$work/"
cp "$top/samples/style.qss" "$work/"
cd "$work"
if [ -n "${DISPLAY:-}" ]; then
    say "Starting…"
    exec "$build/vellomin"
fi
say "Starting on a virtual display (no DISPLAY)…"
shot="$build/screenshot.png"
rm -f "$shot"
# At 96 dpi, as a desktop at 100 %: Xvfb would claim 100, a scale of 1.04.
# The picture is the main window, found by its title once it shows; when it
# does not, the whole screen, which holds the box that came instead.
if ! xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" sh -c '
    "$1" & app=$!
    id=$(timeout 30 xdotool search --sync --onlyvisible --name "^Vellomin\$" | head -n 1)
    status=0
    if [ -n "$id" ]; then
        sleep 1 # let it paint
        import -window "$id" "$2"
    else
        import -window root "$2"
        status=3
    fi
    kill "$app" 2>/dev/null || true
    exit "$status"' sh "$build/vellomin" "$shot"; then
    echo "run: no Vellomin window showed on the virtual display within 30 s; the screen is in $shot" >&2
    exit 1
fi
echo "No display: Vellomin ran on a virtual display; screenshot saved to $shot"
