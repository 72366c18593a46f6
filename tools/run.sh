#!/bin/sh
# Builds Vellomin and starts it in a working folder with the sample
# settings.cfg and style.qss. Without a display it runs on a virtual X
# display, saves a screenshot and stops.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/deps.sh"
build="$top/build"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELLOMIN_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
work="$build/run"
mkdir -p "$work"
[ -f "$work/settings.cfg" ] || cp "$top/samples/settings.cfg" "$work/"
cp "$top/samples/style.qss" "$work/"
cd "$work"
if [ -n "${DISPLAY:-}" ]; then
    exec "$build/vellomin"
fi
shot="$build/screenshot.png"
xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
    "$1" & app=$!
    sleep 3
    import -window root -crop 632x184+90+40 "$2"
    kill "$app"' sh "$build/vellomin" "$shot"
echo "No display: Vellomin ran on a virtual display; screenshot saved to $shot"
