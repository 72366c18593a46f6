#!/bin/sh
# Builds the Debian package, installs it, starts the installed program, and
# removes the package again, checking that nothing it installed is left. The
# launcher's first start must ask for the counts, and a user's settings.cfg
# must come through a start and a reinstall byte for byte.
# Run as root on Debian 12; exits non-zero on the first failure.
set -eu

export DEBIAN_FRONTEND=noninteractive
here=$(cd -- "$(dirname -- "$0")" && pwd)
source_dir=$(cd -- "$here/.." && pwd)
work=$(mktemp -d)
installed=0

fail() {
    echo "ci-package: $*" >&2
    echo "ci-package: FAILED: $*"
    exit 1
}

cleanup() {
    status=$?
    if [ "$installed" = 1 ]; then
        apt-get remove -y -q vellomin >/dev/null 2>&1 || true
    fi
    rm -rf -- "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Another apt may be running: wait for its lock instead of failing.
apt_get() {
    apt-get -o DPkg::Lock::Timeout=600 "$@"
}

echo "== build tools"
"$source_dir/tools/deps.sh" deb || fail "installing the build tools (tools/deps.sh deb)"

# A leftover from an earlier run would hide what this package installs.
if dpkg -s vellomin >/dev/null 2>&1; then
    echo "== removing an already installed vellomin"
    apt_get remove -y -q vellomin || fail "removing the old vellomin"
fi

echo "== configure and build (Release, no tests)"
cmake -S "$source_dir" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DVELLOMIN_TESTS=OFF \
    || fail "cmake configure"
cmake --build "$work/build" -j "$(nproc)" || fail "build"

echo "== cpack -G DEB"
(cd "$work/build" && cpack -G DEB) || fail "cpack"
set -- "$work/build"/vellomin_*.deb
if [ "$#" != 1 ] || [ ! -f "$1" ]; then
    fail "expected one vellomin_*.deb, found: $*"
fi
deb=$1
echo "package: $(basename -- "$deb")"
dpkg-deb -f "$deb" Package Version Architecture Depends
dpkg-deb -f "$deb" Depends | tr ',' '\n' | grep -q '^ *qttranslations5-l10n$' \
    || fail "the package does not depend on qttranslations5-l10n (Qt's own Russian)"

echo "== apt-get install"
# apt's own user must be able to read the file.
chmod 755 "$work" "$work/build"
(cd "$work/build" && apt_get install -y -q "./$(basename -- "$deb")") || fail "apt-get install"
installed=1
dpkg -L vellomin > "$work/files.txt"
echo "installed files:"
while IFS= read -r path; do
    [ -d "$path" ] || echo "  $path"
done < "$work/files.txt"

for path in /usr/bin/vellomin /usr/bin/vellomin-launch \
            /usr/share/applications/vellomin.desktop \
            /usr/share/icons/hicolor/256x256/apps/vellomin.png \
            /usr/share/icons/hicolor/scalable/apps/vellomin.svg \
            /usr/share/doc/vellomin/settings.cfg /usr/share/doc/vellomin/style.qss \
            /usr/lib/udev/rules.d/70-vellomin.rules; do
    [ -e "$path" ] || fail "not installed: $path"
done

echo "== desktop-file-validate"
desktop-file-validate /usr/share/applications/vellomin.desktop || fail "desktop-file-validate"
echo "valid"

# timeout's 124 means it was still running and got killed: it came up.
# Anything else is an early exit or a crash.
run_for_a_while() {
    set +e
    QT_QPA_PLATFORM=offscreen timeout 5 "$@"
    code=$?
    set -e
    [ "$code" = 124 ] || fail "$* ended by itself with status $code"
}

echo "== start /usr/bin/vellomin (offscreen)"
mkdir "$work/run"
cp -- "$source_dir/samples/settings.cfg" "$source_dir/samples/style.qss" "$work/run/"
(cd "$work/run" && run_for_a_while /usr/bin/vellomin)
echo "started"

# Starts "$2 ..." on a virtual display and waits up to 30 s for a window whose
# title matches $1, then ends it. Fails when no such window shows. xdotool
# matches the title that Qt writes in the program's locale, which under C
# loses the Cyrillic, so the program runs in a UTF-8 one, as on a desktop.
window_shows() {
    xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
        title=$1; shift
        LC_ALL=C.UTF-8 "$@" & app=$!
        id=$(timeout 30 xdotool search --sync --onlyvisible --name "$title" | head -n 1)
        kill "$app" 2>/dev/null || true
        wait "$app" 2>/dev/null || true
        [ -n "$id" ]' sh "$@"
}

# Qt's headings from the installed qttranslations5-l10n in Russian, none in
# English; the C locale speaks Russian, and settings.cfg may choose English.
echo "== --help in Russian and in English"
mkdir "$work/help"
(cd "$work/help" && LC_ALL=C.UTF-8 /usr/bin/vellomin --help) >"$work/help-ru.txt" \
    || fail "vellomin --help exited with $?"
grep -q '^Использование: ' "$work/help-ru.txt" && grep -qx 'Параметры:' "$work/help-ru.txt" \
    || fail "--help in Russian lacks Qt's Russian headings: $(head -n 4 "$work/help-ru.txt")"
printf '[view]\nlanguage=en\n' >"$work/help/settings.cfg"
(cd "$work/help" && LC_ALL=C.UTF-8 /usr/bin/vellomin --help) >"$work/help-en.txt" \
    || fail "vellomin --help exited with $?"
# Every Cyrillic letter's UTF-8 starts with the byte D0 or D1.
grep -q '^Usage: ' "$work/help-en.txt" && ! LC_ALL=C grep -q "$(printf '[\320\321]')" "$work/help-en.txt" \
    || fail "--help in English is not English: $(head -n 4 "$work/help-en.txt")"
echo "Использование: / Usage:"

echo "== vellomin-launch, fresh home: the first start asks for the counts"
home="$work/home"
mkdir "$home"
(unset XDG_DATA_HOME QT_QPA_PLATFORM; HOME=$home; export HOME
    window_shows '^Ячейки и сигналы устройства' vellomin-launch) \
    || fail "the first start of vellomin-launch did not ask for the counts"
folder="$home/.local/share/vellomin"
cmp -s /usr/share/doc/vellomin/style.qss "$folder/style.qss" \
    || fail "the launcher did not copy style.qss"
grep -qx 'h_offset=100' "$folder/settings.cfg" && grep -qx 'w_offset=50' "$folder/settings.cfg" \
    || fail "the launcher did not give settings.cfg the window's place"
echo "asked, user folder seeded"

# The user's own file, as a user's editor may leave it: other counts, CRLF,
# no last line end.
echo "== vellomin-launch, a user's settings.cfg: left as it is"
home="$work/home-user"
folder="$home/.local/share/vellomin"
mkdir -p "$folder"
printf '[General]\r\nNUM_BOX=2\r\nNUM_BOX_CALL=5\r\n[names]\r\nname1=Aspirin' > "$work/user.cfg"
cp -- "$work/user.cfg" "$folder/settings.cfg"
start_user_folder() {
    shown=0
    (unset XDG_DATA_HOME QT_QPA_PLATFORM; HOME=$home; export HOME
        window_shows '^Vellomin$' vellomin-launch) && shown=1
    cmp -s "$work/user.cfg" "$folder/settings.cfg" || fail "the user's settings.cfg changed ($1)"
    [ "$shown" = 1 ] || fail "vellomin-launch did not start ($1)"
}
start_user_folder "first start"
echo "== apt-get install --reinstall"
(cd "$work/build" && apt_get install -y -q --reinstall "./$(basename -- "$deb")") \
    || fail "apt-get install --reinstall"
start_user_folder "after reinstalling"
echo "the user's settings.cfg is byte for byte as it was"

echo "== apt-get remove"
apt_get remove -y -q vellomin || fail "apt-get remove"
installed=0
dpkg -s vellomin >/dev/null 2>&1 && fail "vellomin still installed"
left=""
while IFS= read -r path; do
    if [ -d "$path" ]; then
        # Shared folders stay; the program's own ones must go.
        case "$path" in *vellomin*) left="$left $path" ;; esac
    elif [ -e "$path" ] || [ -L "$path" ]; then
        left="$left $path"
    fi
done < "$work/files.txt"
[ -z "$left" ] || fail "left after removal:$left"
echo "nothing left"

echo "ci-package: OK: vellomin $(dpkg-deb -f "$deb" Version) built, installed, started and removed"
