#!/bin/sh
# Builds Vellomin for 64-bit Windows on Debian 12 and packs it:
#   build/windows/Vellomin-<version>-win64.zip    the portable folder
#   build/windows/Vellomin-<version>-setup.exe    the per-user installer
# Qt for Windows comes from tools/windows/qt.sh's cache (built when missing).
# The program folder holds exactly the DLLs the program loads: every PE
# import is followed from vellomin.exe and the plugins Qt loads at run time
# (the windows platform, the Vista style, the Windows printer support), and
# the folder must match that set both ways.
#   VELLOMIN_WINDOWS_BENCH=1 also builds bench/'s start-up subjects into
#   build/windows/bench/ (bench/windows/run.sh uses them).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
out=$top/build/windows
triplet=x86_64-w64-mingw32

say() { echo "build.sh: $*"; }
fail() { echo "build.sh: FAILED: $*" >&2; exit 1; }
now() { date +%s; }

"$top/tools/deps.sh" windows

t0=$(now)
qt=$(sh "$here/qt.sh" | tail -n 1)
[ -f "$qt/.vellomin-stamp" ] || fail "no Qt for Windows at $qt"
t_qt=$(($(now) - t0))
say "Qt for Windows: $qt ($t_qt s)"

version=$(sed -n 's/^project(vellomin VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"
name=Vellomin-$version
cmake_dir=$out/cmake
stage=$out/stage/Vellomin
mkdir -p "$out"
rm -rf "$out/stage" "$out/$name-win64.zip" "$out/$name-setup.exe"

t1=$(now)
# CMake caches where it found Qt: another Qt build needs a fresh folder.
if [ "$(cat "$cmake_dir/.qt-prefix" 2>/dev/null)" != "$qt" ]; then
    rm -rf "$cmake_dir"
    mkdir -p "$cmake_dir"
    echo "$qt" >"$cmake_dir/.qt-prefix"
fi
# Warnings are errors: the Windows build is as warning-free as the Linux one.
cmake -S "$top" -B "$cmake_dir" -DCMAKE_BUILD_TYPE=Release -DVELLOMIN_TESTS=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$here/toolchain-$triplet.cmake" -DCMAKE_PREFIX_PATH="$qt" \
    -DCMAKE_CXX_FLAGS="-Werror" >"$out/cmake.log" 2>&1 || { tail -n 30 "$out/cmake.log"; fail "cmake configure"; }
cmake --build "$cmake_dir" -j"$(nproc)" >>"$out/cmake.log" 2>&1 ||
    { grep -E "error|warning" "$out/cmake.log" | head -n 30; fail "build"; }
cmake --install "$cmake_dir" --prefix "$stage" --strip >>"$out/cmake.log" 2>&1 || fail "install"
# --strip covers the program only; the copied DLLs keep their exports.
find "$stage" -iname '*.dll' -exec $triplet-strip --strip-unneeded {} +
if [ "${VELLOMIN_WINDOWS_BENCH:-0}" = 1 ]; then
    cmake --build "$cmake_dir" -j"$(nproc)" --target vellomin_bench >>"$out/cmake.log" 2>&1 ||
        fail "bench build"
    rm -rf "$out/bench"
    mkdir -p "$out/bench"
    cp -r "$stage/." "$out/bench/"
    rm "$out/bench/vellomin.exe"
    for exe in bare_qt vellomin_probed; do
        $triplet-strip -o "$out/bench/$exe.exe" "$cmake_dir/bench/windows/$exe.exe"
    done
fi
t_exe=$(($(now) - t1))
say "vellomin.exe built and installed into $stage ($t_exe s)"

# The exe is a 64-bit GUI program with the icon and version resources.
pe=$($triplet-objdump -p "$stage/vellomin.exe")
echo "$pe" | grep -q "^Magic.*20b" || fail "vellomin.exe is not PE32+ (64-bit)"
echo "$pe" | grep -q "^Subsystem.*(Windows GUI)" || fail "vellomin.exe is not a GUI program"
# wrestool lists resources by type number: 14 is the icon group, 16 the version.
rsrc=$(wrestool -l "$stage/vellomin.exe")
echo "$rsrc" | grep -q -- "--type=14 " || fail "vellomin.exe has no icon"
echo "$rsrc" | grep -q -- "--type=16 " || fail "vellomin.exe has no version information"
wrestool -x --raw --type=16 "$stage/vellomin.exe" | strings -el -n 3 >"$out/versioninfo.txt"
grep -qx "$version" "$out/versioninfo.txt" && grep -qx "Vellomin" "$out/versioninfo.txt" ||
    fail "the version information does not say Vellomin $version"

# Follows the imports. A DLL is either shipped beside the exe or a Windows
# system DLL, which mingw-w64 has an import library for (the print spooler's
# is WINSPOOL.DRV, not .dll).
sysroot=/usr/$triplet/lib
imports() { $triplet-objdump -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'; }
is_system() {
    lower=$(echo "$1" | tr 'A-Z' 'a-z')
    case "$lower" in
        api-ms-win-*) return 0 ;;
        *.dll | *.drv) [ -f "$sysroot/lib${lower%.*}.a" ] ;;
        *) return 1 ;;
    esac
}
shipped_name() {
    find "$stage" -maxdepth 1 -iname "$1" -printf '%f\n' | head -n 1
}
needed=$out/needed.txt
: >"$needed"
queue="vellomin.exe platforms/qwindows.dll styles/qwindowsvistastyle.dll
 printsupport/windowsprintersupport.dll"
seen=" "
missing=""
while [ -n "$queue" ]; do
    set -- $queue
    file=$1
    shift
    queue=$*
    case "$seen" in *" $file "*) continue ;; esac
    seen="$seen$file "
    [ -f "$stage/$file" ] || fail "not in the folder: $file"
    echo "$file" >>"$needed"
    for dll in $(imports "$stage/$file"); do
        found=$(shipped_name "$dll")
        if [ -n "$found" ]; then
            queue="$queue $found"
        elif ! is_system "$dll"; then
            missing="$missing $dll(by $file)"
        fi
    done
done
[ -z "$missing" ] || fail "imported but not shipped:$missing"
sort -o "$needed" "$needed"
(cd "$stage" && find . -type f \( -iname '*.dll' -o -iname '*.exe' \) | sed 's|^\./||' | sort) >"$out/shipped.txt"
extra=$(comm -13 "$needed" "$out/shipped.txt")
[ -z "$extra" ] || fail "shipped but never loaded: $extra"
expected="Qt5Core.dll Qt5Gui.dll Qt5PrintSupport.dll Qt5Widgets.dll libgcc_s_seh-1.dll libstdc++-6.dll
libwinpthread-1.dll platforms/qwindows.dll printsupport/windowsprintersupport.dll
styles/qwindowsvistastyle.dll vellomin.exe"
[ "$(echo $expected | tr ' ' '\n' | sort)" = "$(cat "$out/shipped.txt")" ] ||
    fail "the folder changed: $(tr '\n' ' ' <"$out/shipped.txt"), expected $expected"
for file in $(cat "$out/shipped.txt"); do
    $triplet-objdump -h "$stage/$file" | grep -q "\.debug_" && fail "not stripped: $file"
done
say "DLLs checked against the imports: $(grep -v '^vellomin.exe$' "$out/shipped.txt" | tr '\n' ' ')"

t2=$(now)
# The portable zip: the style sheet and the window's place beside the
# program, since a program started from Explorer works in its own folder;
# no counts, so that its first start asks for the device's, as the
# installer's does.
zipdir=$out/zip/$name-win64
rm -rf "$out/zip"
mkdir -p "$zipdir"
cp -r "$stage/." "$zipdir/"
mv "$zipdir/samples/style.qss" "$zipdir/"
rm -r "$zipdir/samples"
printf '[view]\r\nh_offset=100\r\nw_offset=50\r\n' >"$zipdir/settings.cfg"
# Same inputs, same archive: fixed times and order, no extra attributes.
stamp=$(git -C "$top" log -1 --format=%cd --date=format:%Y%m%d%H%M.%S 2>/dev/null || echo 202601010000)
find "$out/zip" -exec touch -h -t "$stamp" {} +
(cd "$out/zip" && find "$name-win64" | LC_ALL=C sort | zip -X -q -@ "$out/$name-win64.zip")

# The installer lists every file by name: install and uninstall stay in step.
files=$out/files.nsh
unfiles=$out/unfiles.nsh
: >"$files"
: >"$unfiles"
(cd "$stage" && find . -type d | sed 's|^\./\{0,1\}||' | LC_ALL=C sort) | while IFS= read -r dir; do
    win=$(echo "$dir" | tr / '\\')
    printf 'SetOutPath "$INSTDIR%s"\n' "${win:+\\$win}" >>"$files"
    (cd "$stage/${dir:-.}" && find . -maxdepth 1 -type f | sed 's|^\./||' | LC_ALL=C sort) | while IFS= read -r f; do
        printf 'File "%s"\n' "$stage/${dir:+$dir/}$f" >>"$files"
        printf 'Delete "$INSTDIR\\%s"\n' "$(echo "${dir:+$dir/}$f" | tr / '\\')" >>"$unfiles"
    done
done
# Folders deepest first, and only when empty.
(cd "$stage" && find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort -r) | while IFS= read -r dir; do
    printf 'RMDir "$INSTDIR\\%s"\n' "$(echo "$dir" | tr / '\\')" >>"$unfiles"
done
size_kb=$(du -sk "$stage" | cut -f1)
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DFILES="$files" \
    -DUNFILES="$unfiles" -DSIZE_KB="$size_kb" -DOUTFILE="$out/$name-setup.exe" \
    "$top/packaging/windows/vellomin.nsi" >"$out/makensis.log" 2>&1 ||
    { cat "$out/makensis.log"; fail "makensis"; }
# A 32-bit installer would do nothing under a 64-bit-only wine, and exit 0.
$triplet-objdump -p "$out/$name-setup.exe" | grep -q "^Magic.*20b" || fail "the installer is not 64-bit"
t_pack=$(($(now) - t2))
say "packed in $t_pack s:"
ls -l "$out/$name-win64.zip" "$out/$name-setup.exe" | awk '{ print "  " $5 " bytes  " $NF }'
