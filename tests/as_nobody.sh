#!/bin/sh
# Runs a test binary as the unprivileged user nobody when started as root,
# for whom every file mode would be ignored; anyone else runs it as it is.
# The binary runs from a fresh folder of its own, which is also its home,
# and works in an empty folder inside it: the build tree may lie where
# nobody cannot reach, and a suite may expect its folder to hold only what
# it writes.
set -eu
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi
uid=$(id -u nobody)
gid=$(id -g nobody)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
binary="$work/$(basename "$1")"
cp "$1" "$binary"
shift
mkdir -m 700 "$work/run"
mkdir "$work/in"
# The leak checker's suppressions have to be readable there too.
supp=$(printf '%s' "${LSAN_OPTIONS:-}" | tr ':' '\n' | sed -n 's/^suppressions=//p')
if [ -n "$supp" ]; then
    cp "$supp" "$work/lsan.supp"
    LSAN_OPTIONS=$(printf '%s' "$LSAN_OPTIONS" | tr ':' '\n' |
        sed "s|^suppressions=.*|suppressions=$work/lsan.supp|" | paste -sd:)
    export LSAN_OPTIONS
fi
chown -R "$uid:$gid" "$work"
cd "$work/in"
status=0
HOME="$work" XDG_RUNTIME_DIR="$work/run" TMPDIR="$work" \
    setpriv --reuid="$uid" --regid="$gid" --clear-groups "$binary" "$@" || status=$?
exit $status
