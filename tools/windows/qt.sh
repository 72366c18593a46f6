#!/bin/sh
# Builds Qt 5.15.8's qtbase for 64-bit Windows (mingw-w64, posix threads)
# from Debian's own source package, once, into a cache folder outside the
# work tree; later calls find the stamp and reuse it. Prints the Qt prefix
# on stdout as its last line; progress goes to stderr and the log.
#
#   tools/windows/qt.sh            build if missing, print the prefix
#   tools/windows/qt.sh --prefix   print the prefix only (no build)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
qt_version=5.15.8
triplet=x86_64-w64-mingw32

# The configure options are part of the cache key, so a change here gives a
# new folder instead of silently reusing a build made with other options.
# tabletevent and direct2d are off because the +dfsg tarball drops wintab.h;
# everything else is the least that Core, Gui, Widgets and PrintSupport with
# the windows platform plugin, the Vista style and the Windows printer
# support plugin need.
options="-xplatform win32-g++ -opensource -confirm-license -release -shared
 -nomake examples -nomake tests -no-opengl -no-dbus -no-icu -no-openssl
 -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-pcre -qt-harfbuzz
 -no-sql-sqlite -no-sql-odbc -no-sql-mysql -no-sql-psql
 -no-feature-tabletevent -no-direct2d -no-feature-sql -no-feature-network
 -no-feature-concurrent -no-feature-testlib -no-feature-xml"
key=$(printf '%s\n%s\n' "$qt_version" "$options" | sha256sum | cut -c1-12)
cache=${VELLOMIN_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vellomin}
prefix=$cache/qt-$qt_version-win64-$key

if [ "${1:-}" = --prefix ]; then
    echo "$prefix"
    exit 0
fi
if [ -f "$prefix/.vellomin-stamp" ]; then
    echo "$prefix"
    exit 0
fi

say() { echo "qt.sh: $*" >&2; }

mkdir -p "$cache"
# One build per key at a time: a second caller waits and then reuses it.
exec 9>"$cache/.lock-$key"
flock 9
if [ -f "$prefix/.vellomin-stamp" ]; then
    echo "$prefix"
    exit 0
fi
work=$cache/work-$key
log=$cache/qt-$qt_version-win64-$key.log
# The source folder of a failed attempt is kept and reused; the build is not.
rm -rf "$prefix" "$work/build"
mkdir -p "$work"
say "building Qt $qt_version for $triplet into $prefix (log: $log)"
start=$(date +%s)

"$here/../deps.sh" windows >>"$log" 2>&1 || { say "installing the packages failed; see $log"; exit 1; }

# A private sources list and lists folder, so that the system's apt
# configuration stays as it is and only the source index is fetched.
mkdir -p "$work/apt/lists/partial"
echo "deb-src http://deb.debian.org/debian bookworm main" >"$work/apt/sources.list"
apt_private="-o Dir::Etc::SourceList=$work/apt/sources.list -o Dir::Etc::SourceParts=- -o Dir::State::Lists=$work/apt/lists"
src=$(find "$work" -maxdepth 1 -type d -name 'qtbase-opensource-src-*' | head -n 1)
if [ -z "$src" ]; then
    say "apt-get source qtbase-opensource-src"
    # shellcheck disable=SC2086
    apt-get $apt_private update >>"$log" 2>&1
    # shellcheck disable=SC2086
    (cd "$work" && apt-get $apt_private source qtbase-opensource-src >>"$log" 2>&1)
    src=$(find "$work" -maxdepth 1 -type d -name 'qtbase-opensource-src-*' | head -n 1)
fi
[ -n "$src" ] || { say "no source tree; see $log"; exit 1; }
grep -q "MODULE_VERSION = $qt_version" "$src/.qmake.conf" ||
    { say "the source is not Qt $qt_version"; exit 1; }

# The posix thread-model compilers: the win32 model has no std::thread.
# One folder of symlinks gives configure a single CROSS_COMPILE prefix.
bin=$work/cross-bin
mkdir -p "$bin"
ln -sf "$(command -v $triplet-gcc-posix)" "$bin/$triplet-gcc"
ln -sf "$(command -v $triplet-g++-posix)" "$bin/$triplet-g++"
for tool in ar ranlib strip windres objcopy nm ld as dlltool; do
    ln -sf "$(command -v $triplet-$tool)" "$bin/$triplet-$tool"
done

mkdir -p "$work/build"
cd "$work/build"
say "configure"
# shellcheck disable=SC2086
MAKEFLAGS=-j"$(nproc)" "$src/configure" $options -device-option CROSS_COMPILE="$bin/$triplet-" \
    -prefix "$prefix" >>"$log" 2>&1 || { say "configure failed; see $log"; exit 1; }
say "make -j$(nproc)"
make -j"$(nproc)" >>"$log" 2>&1 || { say "make failed; see $log"; exit 1; }
make install >>"$log" 2>&1 || { say "make install failed; see $log"; exit 1; }
for f in bin/Qt5Core.dll bin/Qt5Gui.dll bin/Qt5Widgets.dll bin/Qt5PrintSupport.dll \
    plugins/platforms/qwindows.dll plugins/printsupport/windowsprintersupport.dll \
    plugins/styles/qwindowsvistastyle.dll \
    bin/moc bin/uic bin/rcc lib/cmake/Qt5Widgets/Qt5WidgetsConfig.cmake \
    lib/cmake/Qt5PrintSupport/Qt5PrintSupportConfig.cmake; do
    [ -e "$prefix/$f" ] || { say "missing after install: $f"; exit 1; }
done
printf 'qt %s\noptions %s\nseconds %s\n' "$qt_version" "$(echo $options)" \
    "$(($(date +%s) - start))" >"$prefix/.vellomin-stamp"
cd "$cache"
rm -rf "$work"
say "done in $(($(date +%s) - start)) s"
echo "$prefix"
