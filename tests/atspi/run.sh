#!/bin/sh
# Runs schedule_reader.py against the program $1 on a virtual X display of
# its own, in a session bus of its own, as a desktop with a screen reader
# would have them. Skips (77), saying why, where any of them is missing.
set -u
here=$(cd "$(dirname "$0")" && pwd)
for tool in xvfb-run dbus-run-session xdotool xprop; do
    command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 77; }
done
# Debian's own Python, which has the GObject bindings that pyatspi needs.
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null || { echo "SKIP: no python3-pyatspi"; exit 77; }
exec xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" \
    dbus-run-session -- "$python" "$here/schedule_reader.py" "$1"
