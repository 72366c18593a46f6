#!/bin/sh
# Redraws packaging/windows/vellomin.ico from packaging/vellomin-256.png:
# the sizes Explorer and the Start menu ask for, each resized once from the
# 256 px drawing. Needs imagemagick and icoutils. The PNGs are written
# without time stamps, so the same inputs give the same file.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
src=$top/packaging/vellomin-256.png
out=$top/packaging/windows/vellomin.ico
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
set --
for size in 16 24 32 48 64 128; do
    convert "$src" -strip -filter Lanczos -resize "${size}x$size" \
        -define png:exclude-chunks=date,time PNG32:"$tmp/$size.png"
    set -- "$@" "$tmp/$size.png"
done
# The 256 px image goes in as PNG, the others as bitmaps for old shells.
cp "$src" "$tmp/256.png"
icotool -c -o "$out" "$@" -r "$tmp/256.png"
echo "$out"
