#!/bin/sh
# Tests the Windows package under Debian 12's wine, on a virtual X display:
#  1. the installer, run silently into a fresh wine prefix: the program
#     folder holds exactly what was built, the Start-menu shortcut starts
#     vellomin.exe in %APPDATA%\Vellomin, the sample style sheet and the
#     window's place (no counts) are there, the first start asks for the
#     counts, the uninstaller is registered, and a second install keeps the
#     user's files; on an English Windows the shortcut has its English
#     name, and a Russian install after it gives back the Russian one;
#  2. the installed program's --schedule-csv and --schedule-pdf: the CSV has
#     the Linux build's bytes for the same settings.cfg, the PDF the title,
#     names and times; a bad path or no settings.cfg gives status 1;
#  3. the installed program: its window appears titled Vellomin; refused
#     counts (NUM_BOX=-1) give the warning box and exit status 1 and leave
#     the file as it was; a close answered "Да" (started from the shortcut)
#     writes settings.cfg in the working folder with the same keys and kinds
#     of values as the Linux build writes for the same edits;
#  4. the uninstaller removes the program, the shortcut and its registry key,
#     and keeps the working folder with the schedule;
#  5. over a running program the installer stops with a non-zero status and
#     changes nothing, the uninstaller too; with its pages the installer
#     first asks for its language in both, the system's chosen, then asks
#     about the running program, stops on Cancel and goes on once the
#     program has ended; and a program killed with the wine server leaves no
#     lock that refuses the next start;
#  6. in Windows' dialog face (Tahoma), at 96 and 120 dpi, every text of the
#     window shows whole (tests/windows/fit_probe.cpp measures them);
#  7. --help, --version and an error line are UTF-8 in a file or a pipe, and
#     readable on a terminal; --help is Russian throughout, Qt's headings
#     too.
# The prefix is a Windows user's as far as the program sees (prefix.sh).
# Builds the package first (tools/windows/build.sh). Every wait is bounded.
# Logs and screenshots go to build/windows/test/.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
out=$top/build/windows/test

fail() {
    printf "windows tests: FAILED: %s\n" "$*" >&2
    exit 1
}
say() { printf "windows tests: %s\n" "$*"; }

# A display of our own, with no window manager: the test closes windows the
# way a window manager would (x_close).
if [ -z "${VELLOMIN_WINDOWS_XVFB:-}" ]; then
    "$top/tools/deps.sh" windows
    # The wine prefix's locale (prefix.sh).
    "$top/tools/locales.sh"
    t0=$(date +%s)
    sh "$top/tools/windows/build.sh"
    cmake --build "$top/build/windows/cmake" -j"$(nproc)" --target vellomin_fit \
        >>"$top/build/windows/cmake.log" 2>&1 || fail "building the fit probe"
    say "package built in $(($(date +%s) - t0)) s"
    VELLOMIN_WINDOWS_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96 -nolisten tcp" sh "$0" "$@"
fi

rm -rf "$out"
mkdir -p "$out"
version=$(sed -n 's/^project(vellomin VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
setup=$top/build/windows/Vellomin-$version-setup.exe
stage=$top/build/windows/stage/Vellomin
[ -f "$setup" ] || fail "no installer at $setup"

gcc -Wall -Wextra -O2 -o "$out/x_close" "$here/x_close.c" -lX11 || fail "building x_close"

# The Linux build of the same tree, for comparing the settings files.
t0=$(date +%s)
cmake -S "$top" -B "$top/build/windows/linux" -DCMAKE_BUILD_TYPE=Release -DVELLOMIN_TESTS=OFF \
    >"$out/linux-build.log" 2>&1 || fail "configuring the Linux build"
cmake --build "$top/build/windows/linux" -j"$(nproc)" --target vellomin >>"$out/linux-build.log" 2>&1 ||
    fail "building the Linux build"
say "Linux build ready in $(($(date +%s) - t0)) s"

. "$here/prefix.sh"
cleanup() {
    WINEPREFIX="$out/prefix" timeout 30 wineserver -k >/dev/null 2>&1 || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM

t_start=$(date +%s)
new_prefix "$out/prefix" "$out/wineboot.log" || fail "making the wine prefix (see wineboot.log)"
say "fresh prefix with Tahoma in $(($(date +%s) - t_start)) s"

winvar() { timeout 60 wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
appdata=$(winvar APPDATA)
localappdata=$(winvar LOCALAPPDATA)
case "$appdata" in [A-Z]:\\*) ;; *) fail "no %APPDATA% from wine: '$appdata'" ;; esac
unix() { timeout 60 winepath -u "$1" 2>/dev/null | sed 's|/$||'; }
instdir_win="$localappdata\\Programs\\Vellomin"
workdir_win="$appdata\\Vellomin"
instdir=$(unix "$instdir_win")
workdir=$(unix "$workdir_win")
link_name="Vellomin — напоминания о лекарствах.lnk"
link_win="$appdata\\Microsoft\\Windows\\Start Menu\\Programs\\$link_name"
link=$(unix "$link_win")
# The name an English installation gives it.
link_en="$(dirname "$link")/Vellomin — medication reminders.lnk"
uninst_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vellomin'

# --- the installer -----------------------------------------------------------
t0=$(date +%s)
timeout 300 wine "$setup" /S >"$out/setup.log" 2>&1 || fail "the installer exited with $?"
timeout 120 wineserver -w || fail "wineserver did not settle after the installer"
say "silent install in $(($(date +%s) - t0)) s"

[ -d "$instdir" ] || fail "nothing installed in $instdir_win"
(cd "$instdir" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$out/installed.txt"
(cd "$stage" && find . -type f | sed 's|^\./||'; echo uninstall.exe) | LC_ALL=C sort >"$out/expected.txt"
diff -u "$out/expected.txt" "$out/installed.txt" || fail "the program folder differs from the build"
while IFS= read -r f; do
    [ "$f" = uninstall.exe ] || cmp -s "$stage/$f" "$instdir/$f" || fail "installed $f differs from the build"
done <"$out/installed.txt"
say "program folder: $(wc -l <"$out/installed.txt") files, as built"

cmp -s "$top/samples/style.qss" "$workdir/style.qss" || fail "the sample style.qss is not in $workdir_win"
# The window's place, and no counts: the first start asks for the device's.
tr -d '\r' <"$workdir/settings.cfg" >"$out/first-settings.cfg"
printf '[view]\nh_offset=100\nw_offset=50\n' | cmp -s - "$out/first-settings.cfg" ||
    fail "the first settings.cfg in $workdir_win is not the window's place alone: $(cat "$out/first-settings.cfg")"
cp "$workdir/settings.cfg" "$out/first-settings-crlf.cfg"
say "style.qss and settings.cfg with the window's place only in $workdir_win"

[ -f "$link" ] || fail "no Start-menu shortcut '$link_name'"
/usr/bin/python3 "$here/lnk.py" "$link" >"$out/shortcut.txt" || fail "cannot read the shortcut"
field() { sed -n "s/^$2=//p" "$1"; }
# printf, not echo: dash's echo reads the backslashes of Windows paths.
same_path() { [ "$(printf '%s' "$1" | tr 'A-Z' 'a-z')" = "$(printf '%s' "$2" | tr 'A-Z' 'a-z')" ]; }
same_path "$(field "$out/shortcut.txt" target)" "$instdir_win\\vellomin.exe" ||
    fail "the shortcut starts '$(field "$out/shortcut.txt" target)'"
same_path "$(field "$out/shortcut.txt" working_dir)" "$workdir_win" ||
    fail "the shortcut starts in '$(field "$out/shortcut.txt" working_dir)'"
same_path "$(field "$out/shortcut.txt" icon)" "$instdir_win\\vellomin.exe" ||
    fail "the shortcut's icon is '$(field "$out/shortcut.txt" icon)'"
say "shortcut: $(field "$out/shortcut.txt" target) in $(field "$out/shortcut.txt" working_dir)"

reg_value() { awk -v k="$1" '$1 == k { $1 = ""; $2 = ""; sub(/^  */, ""); print }' "$out/uninstall-key.txt"; }
# Wine now and then cannot start reg.exe at the first try ("no application
# is associated"): asked again before the answer counts.
for try in 1 2 3; do
    timeout 60 wine reg query "$uninst_key" 2>/dev/null | tr -d '\r' >"$out/uninstall-key.txt" || true
    [ -n "$(reg_value DisplayName)" ] && break
    sleep 2
done
[ "$(reg_value DisplayName)" = Vellomin ] || fail "no uninstaller registered: $(cat "$out/uninstall-key.txt")"
# The uninstaller speaks the installation's language: Russian, 1049.
[ "$(reg_value Language)" = 1049 ] || fail "the installation's language is '$(reg_value Language)', not Russian"
[ "$(reg_value DisplayVersion)" = "$version" ] || fail "registered version '$(reg_value DisplayVersion)'"
same_path "$(reg_value UninstallString)" "\"$instdir_win\\uninstall.exe\"" ||
    fail "registered uninstaller '$(reg_value UninstallString)'"
say "uninstaller registered under HKCU"

# A second install must not overwrite what the user changed.
printf '\n; kept\n' >>"$workdir/settings.cfg"
cp "$workdir/settings.cfg" "$out/user-settings.cfg"
timeout 300 wine "$setup" /S >>"$out/setup.log" 2>&1 || fail "the second install exited with $?"
timeout 120 wineserver -w || fail "wineserver did not settle after the second install"
cmp -s "$out/user-settings.cfg" "$workdir/settings.cfg" || fail "a second install overwrote settings.cfg"
cp "$top/samples/settings.cfg" "$workdir/settings.cfg"
say "a second install keeps the user's settings.cfg"

# On an English Windows (wine takes the language from the locale) the
# installation is English: the shortcut's English name instead of the
# Russian one. A Russian install then gives the Russian name back.
t0=$(date +%s)
LC_ALL=en_US.UTF-8 timeout 300 wine "$setup" /S >>"$out/setup.log" 2>&1 || fail "the English install exited with $?"
timeout 120 wineserver -w || fail "wineserver did not settle after the English install"
[ -f "$link_en" ] && [ ! -e "$link" ] ||
    fail "an English install left the shortcuts: $(ls "$(dirname "$link")" | tr '\n' ' ')"
timeout 300 wine "$setup" /S >>"$out/setup.log" 2>&1 || fail "the Russian install after it exited with $?"
timeout 120 wineserver -w || fail "wineserver did not settle after the Russian install"
[ -f "$link" ] && [ ! -e "$link_en" ] ||
    fail "a Russian install after the English one left the shortcuts: $(ls "$(dirname "$link")" | tr '\n' ' ')"
say "shortcut: '$(basename "$link_en")' in English, '$link_name' again in Russian ($(($(date +%s) - t0)) s)"

# --- the command-line exports ------------------------------------------------
# The installed program with --schedule-csv and --schedule-pdf. It is a GUI
# program, whose stdout and stderr need not reach a console, so the checks
# look at the files and the exit status (wine passes it through). The Linux
# build must write the same CSV bytes for the same settings.cfg: the times are
# local times, and wine takes the host's time zone. wine hands no QT_*
# variable of the host to a Windows program, so the platform is the program's
# own choice there either way.
t0=$(date +%s)
exp=$out/exports
mkdir -p "$exp/sample" "$exp/set" "$exp/none"
cp "$top/samples/settings.cfg" "$exp/sample/"
# A name with a comma and Cyrillic letters, as QSettings writes it, another
# without; calls on and off, and one never set.
cat >"$exp/set/settings.cfg" <<'END'
[General]
NUM_BOX=2
NUM_BOX_CALL=2

[names]
name1="\x410\x441\x43f\x438\x440\x438\x43d, 100 mg"
name2=Vitamin D

[times]
time1=1767252600
time2=1767295800
time3=1767270600

[used]
use1=1
use2=0
use3=1
use4=1
END
# Runs "$@" in folder $1 with the platform left to the program; prints the
# exit status.
run_in() {
    dir=$1
    shift
    (
        cd "$dir" || exit
        set +e
        env -u QT_QPA_PLATFORM timeout 120 "$@" >>"$exp/run.log" 2>&1
        echo $?
    )
}
for case in sample set; do
    status=$(run_in "$exp/$case" wine "$instdir/vellomin.exe" --schedule-csv wine.csv --schedule-pdf wine.pdf)
    [ "$status" = 0 ] || fail "$case: --schedule-csv and --schedule-pdf under wine exited with $status"
    status=$(run_in "$exp/$case" "$top/build/windows/linux/vellomin" --schedule-csv linux.csv)
    [ "$status" = 0 ] || fail "$case: --schedule-csv on Linux exited with $status"
    [ -s "$exp/$case/wine.csv" ] || fail "$case: no CSV written under wine"
    cmp "$exp/$case/linux.csv" "$exp/$case/wine.csv" || fail "$case: the CSV differs from the Linux build's"
    [ "$(head -c 5 "$exp/$case/wine.pdf")" = "%PDF-" ] || fail "$case: wine.pdf is not a PDF"
    pdftotext -layout "$exp/$case/wine.pdf" "$exp/$case/wine.txt" ||
        fail "$case: pdftotext cannot read wine.pdf"
    grep -q 'Расписание приёма лекарств, [0-3][0-9]\.[01][0-9]\.20[0-9][0-9]' "$exp/$case/wine.txt" ||
        fail "$case: the PDF has no title with the date: '$(head -c 200 "$exp/$case/wine.txt")'"
done
# The sample has 4 boxes of 3 calls, none set: a header and 12 rows.
[ "$(grep -c "$(printf '\r')\$" "$exp/sample/wine.csv")" = 13 ] || fail "sample: the CSV has not 13 CR LF lines"
[ "$(grep -c 'не задано' "$exp/sample/wine.txt")" -ge 4 ] || fail "sample: the PDF does not say \"не задано\""
# The expected bytes, with the times as this host's zone shows them. Box 2's
# call 2 is on with no time, as the window reads it too; no box keeps a
# count of pills, so the last two columns are empty.
{
    printf '\357\273\277'
    printf '%s\r\n' 'Ячейка,Название лекарства,Сигнал,Время,Состояние,Осталось,Хватит до' \
        "1,\"Аспирин, 100 mg\",1,$(date -d @1767252600 +%H:%M),вкл.,," \
        "1,\"Аспирин, 100 mg\",2,$(date -d @1767295800 +%H:%M),выкл.,," \
        "2,Vitamin D,1,$(date -d @1767270600 +%H:%M),вкл.,," \
        '2,Vitamin D,2,,вкл.,,'
} >"$exp/set/expected.csv"
cmp "$exp/set/expected.csv" "$exp/set/wine.csv" || fail "set: the CSV is not the expected bytes"
for text in 'Аспирин, 100 mg' 'Vitamin D' "$(date -d @1767252600 +%H:%M)" \
    "$(date -d @1767295800 +%H:%M)" "$(date -d @1767270600 +%H:%M)" 'не задано'; do
    grep -q "$text" "$exp/set/wine.txt" || fail "set: the PDF lacks \"$text\""
done
# A folder that is not there and a folder without settings.cfg: status 1
# and nothing written.
status=$(run_in "$exp/set" wine "$instdir/vellomin.exe" --schedule-csv missing/x.csv)
[ "$status" = 1 ] || fail "--schedule-csv into a missing folder exited with $status, not 1"
[ ! -e "$exp/set/missing" ] || fail "--schedule-csv into a missing folder created it"
status=$(run_in "$exp/none" wine "$instdir/vellomin.exe" --schedule-csv x.csv)
[ "$status" = 1 ] || fail "--schedule-csv without settings.cfg exited with $status, not 1"
[ ! -e "$exp/none/x.csv" ] || fail "--schedule-csv without settings.cfg wrote a file"
say "exports under wine: the CSV as the Linux build's and as expected ($(wc -c <"$exp/set/wine.csv") bytes), the PDF with title, names and times; errors give status 1 ($(($(date +%s) - t0)) s)"

# --- the command line's output ------------------------------------------------
# UTF-8 into a file and a pipe; on a terminal (wine makes a pty a console)
# the same letters. Under wine's code page 1252 local 8-bit text shows "?".
t0=$(date +%s)
con=$out/console
mkdir -p "$con"
(cd "$exp/none" && timeout 120 wine "$instdir/vellomin.exe" --help >"$con/help.txt" 2>"$con/help.err") ||
    fail "--help exited with $?"
grep -q 'Без параметров открывает окно программы\.' "$con/help.txt" ||
    fail "--help into a file is not UTF-8: $(head -c 300 "$con/help.txt" | od -c | head -n 8)"
grep -q 'Записать расписание из settings.cfg' "$con/help.txt" || fail "--help into a file lacks the options"
# Qt's headings from translations/qtbase_ru.qm beside the program.
grep -q '^Использование: ' "$con/help.txt" && grep -q '^Параметры:' "$con/help.txt" &&
    ! grep -q 'Usage:\|Options:\|Displays' "$con/help.txt" ||
    fail "--help is not Russian throughout: $(head -n 6 "$con/help.txt")"
version_line=$( (cd "$exp/none" && timeout 120 wine "$instdir/vellomin.exe" --version) | tr -d '\r')
[ "$version_line" = "Vellomin $version" ] || fail "--version through a pipe said '$version_line'"
(cd "$exp/none" && timeout 120 wine "$instdir/vellomin.exe" --schedule-csv x.csv 2>"$con/error.txt") &&
    fail "--schedule-csv without settings.cfg exited with 0"
grep -q '^vellomin: .*settings\.cfg: файл не найден' "$con/error.txt" ||
    fail "the error line in a file is not UTF-8: $(od -c "$con/error.txt" | head -n 6)"
(cd "$exp/none" && timeout 120 script -qec "wine '$instdir/vellomin.exe' --help" /dev/null) >"$con/terminal.txt" 2>&1 ||
    fail "--help on a terminal exited with $?"
# wine's console wraps lines at 80 columns, mid-word.
grep -q 'Записать расписание из settings.cfg рабочей папки' "$con/terminal.txt" ||
    fail "--help on a terminal is not readable: $(head -c 300 "$con/terminal.txt" | od -c | head -n 8)"
(cd "$exp/none" && timeout 120 script -qec "wine '$instdir/vellomin.exe' --schedule-csv x.csv" /dev/null) \
    >"$con/terminal-error.txt" 2>&1 && fail "--schedule-csv without settings.cfg on a terminal exited with 0"
# wine's console wraps lines at 80 columns, mid-word: join them.
tr -d '\r\n' <"$con/terminal-error.txt" | grep -q 'settings\.cfg: файл не найден' ||
    fail "the error line on a terminal is not readable: $(od -c "$con/terminal-error.txt" | head -n 6)"
say "command line: --help in Russian throughout and an error line into a file and on a terminal, --version through a pipe, all readable ($(($(date +%s) - t0)) s)"

# --- the program ---------------------------------------------------------------
# The program's visible windows, by class: "vellomin" on Linux, "vellomin.exe"
# under wine. Not by name: Qt on X gives a box its title only as _NET_WM_NAME,
# which this xdotool's search does not read.
windows() { xdotool search --onlyvisible --classname '^vellomin(\.exe)?$' 2>/dev/null || true; }
# The installer's windows: "vellomin-<version>-setup.exe".
setup_windows() { xdotool search --onlyvisible --classname 'setup\.exe$' 2>/dev/null || true; }
# With its pages the installer first asks for its language, in both, with
# the system's (Russian here) chosen: Enter takes it, and the first page
# follows in Russian. Prints that page.
first_setup_page() {
    lang=$(wait_for 150 setup_windows) || { shot gui-no-language; fail "installer pages: no window"; }
    title=$(xdotool getwindowname "$lang")
    [ "$title" = "Язык установки / Setup language" ] ||
        { shot gui-language; fail "installer pages: '$title' first, not the question of the language"; }
    key_on "$lang" Return
    first=$(wait_for 60 setup_windows "$lang") || { shot gui-no-page; fail "installer pages: no page after the language"; }
    title=$(xdotool getwindowname "$first")
    case "$title" in
    "Установка Vellomin $version"*) echo "$first" ;;
    *) shot gui-page; fail "installer pages: the first page is titled '$title', not in Russian" ;;
    esac
}
# Waits up to $1 seconds for a visible Vellomin window other than $2; prints it.
wait_window() {
    end=$(($(date +%s) + $1))
    while [ "$(date +%s)" -lt "$end" ]; do
        for w in $(windows); do
            [ "$w" = "${2:-}" ] || { echo "$w"; return 0; }
        done
        sleep 0.3
    done
    return 1
}
# Waits up to $1 seconds for the process whose status goes to file $2.
wait_exit() {
    end=$(($(date +%s) + $1))
    while [ ! -s "$2" ] && [ "$(date +%s)" -lt "$end" ]; do sleep 0.3; done
    [ -s "$2" ]
}
list_windows() {
    for w in $(xdotool search --name '' 2>/dev/null); do
        printf '%s "%s" %s\n' "$w" "$(xdotool getwindowname "$w" 2>/dev/null)" \
            "$(xwininfo -id "$w" 2>/dev/null | sed -n 's/.*Map State: //p')"
    done | grep -v '""' >&2
}
shot() { import -window root "$out/$1.png" 2>/dev/null || true; }
size_of() { xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
# How many of the window's pixels have the warning sign's yellow (about 400
# in the sign; the main window's plug icon has none this close to #ffff00).
yellow_pixels() {
    import -window "$1" "$out/box.png" 2>/dev/null
    convert "$out/box.png" -fuzz 10% -fill black +opaque '#ffff00' -fill white -opaque '#ffff00' \
        -colorspace gray -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
}
# Waits up to $1 seconds for a window that command $2 lists, other than $3.
wait_for() {
    end=$(($(date +%s) + $1))
    while [ "$(date +%s)" -lt "$end" ]; do
        for w in $($2); do
            [ "$w" = "${3:-}" ] || { echo "$w"; return 0; }
        done
        sleep 0.3
    done
    return 1
}
key_on() { xdotool windowfocus --sync "$1" 2>/dev/null || true; sleep 0.3; xdotool key "$2"; }
# Presses Space on the focused button of box $1.
press() { xdotool windowfocus --sync "$1" 2>/dev/null || true; sleep 0.3; xdotool key space; }

# Starts the program (the command in "$@") in the background; its exit status
# goes to $status_file.
start() {
    status_file=$1
    shift
    rm -f "$status_file"
    (
        set +e
        timeout 240 "$@" >"$status_file.out" 2>&1
        echo $? >"$status_file"
    ) &
}

# The edits both builds get: the name of box 1 and the on/off flag of its
# first call, clicked at the same places in the same form; then a close
# answered "Да", and the "Ошибка передачи данных" box (no device) answered Ok.
edit_and_close() {
    tag=$1
    status_file=$2
    main=$(wait_window 150) || fail "$tag: no window"
    title=$(xdotool getwindowname "$main")
    [ "$title" = Vellomin ] || fail "$tag: the window is titled '$title'"
    size=$(size_of "$main")
    [ "$size" = 612x164 ] || fail "$tag: the window is $size, not 612x164"
    sleep 1
    xdotool mousemove --window "$main" 470 60 click 1
    sleep 0.5
    xdotool type --delay 60 "Test 1"
    xdotool mousemove --window "$main" 32 60 click 1
    sleep 0.5
    shot "$tag-edited"
    "$out/x_close" "$main"
    box=$(wait_window 30 "$main") || { shot "$tag-no-box"; list_windows; fail "$tag: no \"Закрыть программу?\" box after the close"; }
    shot "$tag-close-box"
    press "$box"
    # The next box may reuse the X window of this one: wait for it to go first.
    end=$(($(date +%s) + 30))
    while windows | grep -qx "$box" && [ "$(date +%s)" -lt "$end" ]; do sleep 0.2; done
    result=$(wait_window 30 "$main") || fail "$tag: no result box after \"Да\""
    shot "$tag-result-box"
    press "$result"
    answered=$(date +%s%N)
    wait_exit 60 "$status_file" || fail "$tag: still running after the result box"
    [ "$(cat "$status_file")" = 0 ] || fail "$tag: exit status $(cat "$status_file")"
    # The save follows the answer, and then the program ends at once. wine
    # on this display, which has no window manager, waits 2 s for one at
    # each window it hides (the box, then the main window): its time is
    # told, not held to that. Started from the shortcut, the status is
    # that of "start", which does not wait for the program.
    ended_ms=$((($(date +%s%N) - answered) / 1000000))
    [ "$tag" != linux ] || [ "$ended_ms" -le 1000 ] ||
        fail "$tag: the program ended $ended_ms ms after the result box"
    [ "$tag" = wine ] || say "$tag: ended $ended_ms ms after the result box"
}

# --- the first start ------------------------------------------------------------
# The installed settings.cfg, started from the shortcut: the counts question
# comes first; its answer is saved beside the window's place, and the window
# follows.
t0=$(date +%s)
cp "$out/first-settings-crlf.cfg" "$workdir/settings.cfg"
start "$out/first.status" wine start /wait "$link_win"
question=$(wait_window 150) || fail "first start: no window"
shot first-start
title=$(xdotool getwindowname "$question")
[ "$title" = "Ячейки и сигналы устройства — Vellomin" ] || fail "first start: '$title' instead of the counts question (see first-start.png)"
key_on "$question" 4
xdotool key Tab 3 Return
first_main=$(wait_window 60 "$question") || fail "first start: no window after the counts"
[ "$(size_of "$first_main")" = 612x164 ] || fail "first start: a $(size_of "$first_main") window after the counts"
tr -d '\r' <"$workdir/settings.cfg" >"$out/first-answered.cfg"
for line in NUM_BOX=4 NUM_BOX_CALL=3 h_offset=100 w_offset=50; do
    grep -qx "$line" "$out/first-answered.cfg" || fail "first start: settings.cfg lacks $line: $(cat "$out/first-answered.cfg")"
done
kill -9 "$(xdotool getwindowpid "$first_main")"
wait_exit 60 "$out/first.status" || fail "first start: the killed program still runs"
cp "$top/samples/settings.cfg" "$workdir/settings.cfg"
say "first start: the counts question, its answer saved with the window's place ($(($(date +%s) - t0)) s)"

# --- the window's texts in Windows' face ----------------------------------------
# The program with the fit probe, in a copy of the program folder, at 100 %
# and 125 %: every text drawn in Tahoma and shown whole (the time HH:mm too).
t0=$(date +%s)
fit=$out/fit
mkdir -p "$fit/app"
cp -r "$stage/." "$fit/app/"
cp "$top/build/windows/cmake/tests/windows/vellomin_fit.exe" "$fit/app/"
cp "$top/samples/settings.cfg" "$top/samples/style.qss" "$fit/"
printf '\n[names]\nname1=\\x410\\x441\\x43f\\x438\\x440\\x438\\x43d\n[times]\ntime1=%s\n[used]\nuse1=1\n' \
    "$(date -d 'tomorrow 09:45' +%s)" >>"$fit/settings.cfg"
for dpi in 96 120; do
    prefix_dpi "$dpi" || fail "setting $dpi dpi"
    rm -f "$fit/fit.txt" "$fit/window.png"
    (cd "$fit" && timeout 120 wine "$fit/app/vellomin_fit.exe") >>"$fit/run.log" 2>&1 ||
        fail "$dpi dpi: the fit probe exited with $?"
    [ -s "$fit/fit.txt" ] || fail "$dpi dpi: the fit probe wrote nothing"
    tr -d '\r' <"$fit/fit.txt" >"$out/fit-$dpi.txt"
    cp "$fit/window.png" "$out/window-$dpi.png"
    scale=$(sed -n 's/^window 612x164 dpr //p' "$out/fit-$dpi.txt")
    [ "$scale" = "$(LC_ALL=C awk -v d="$dpi" 'BEGIN { print d / 96 }')" ] ||
        fail "$dpi dpi: the window is not 612x164 at scale $((dpi * 100 / 96)) %: $(head -n 1 "$out/fit-$dpi.txt")"
    grep -q '^timeEdit1	[0-2][0-9]:[0-5][0-9]	' "$out/fit-$dpi.txt" ||
        fail "$dpi dpi: the time field does not show HH:mm"
    texts=$(grep -vc '^window ' "$out/fit-$dpi.txt")
    [ "$texts" -ge 7 ] || fail "$dpi dpi: only $texts texts measured"
    # name, text, face, need, room, metrics, pixels
    awk -F '\t' 'NR > 1 && ($3 != "Tahoma" || $7 != "whole" || ($1 !~ /^timeEdit/ && $6 != "fits"))' \
        "$out/fit-$dpi.txt" >"$fit/bad.txt"
    [ ! -s "$fit/bad.txt" ] || fail "$dpi dpi: texts not in Tahoma or cut (see window-$dpi.png): $(cat "$fit/bad.txt")"
done
prefix_dpi 96 || fail "setting 96 dpi back"
say "window texts: $texts texts in Tahoma, whole at 96 and 120 dpi; time field $(awk -F '\t' '/^timeEdit1/ { print "\"" $2 "\" " $4 " px of " $5 }' "$out/fit-96.txt") ($(($(date +%s) - t0)) s)"

# --- a running program -------------------------------------------------------------
# The installer over a running program: status non-zero and the program
# folder as it was. Then the wine server killed with the program open, as a
# crash or a power cut ends it: the next start opens the window.
t0=$(date +%s)
(cd "$workdir" && start "$out/running.status" wine "$instdir/vellomin.exe")
running=$(wait_window 150) || fail "running: no window"
stamps() { (cd "$instdir" && find . -type f -exec stat -c '%Y %s %n' {} + | LC_ALL=C sort); }
stamps >"$out/running-before.txt"
# The installer or uninstaller ($1, logging to $2) run over the running
# program: it must refuse, with a non-zero status, and leave the folder be.
refused_over_running() {
    what=$1 log=$2
    shift 2
    set +e
    "$@" >>"$log" 2>&1
    status=$?
    set -e
    [ "$status" != 0 ] || fail "the $what over a running program exited with 0"
    refusals="${refusals:+$refusals, }the $what exited with $status"
    stamps >"$out/running-after-$what.txt"
    diff -u "$out/running-before.txt" "$out/running-after-$what.txt" ||
        fail "the $what over a running program changed the program folder"
}
refused_over_running installer "$out/setup.log" timeout 300 wine "$setup" /S
[ "$(windows)" = "$running" ] || fail "the program's window is gone after the refused install"
# _?= runs the uninstaller in place instead of from a copy of itself, so
# that its exit status comes back.
refused_over_running uninstaller "$out/uninstall.log" \
    timeout 120 wine "$instdir/uninstall.exe" /S "_?=$instdir_win"
[ -f "$link" ] || fail "the uninstaller over a running program removed the shortcut"
kept=
for try in 1 2 3; do
    timeout 60 wine reg query "$uninst_key" >/dev/null 2>&1 && kept=1 && break
    sleep 2
done
[ -n "$kept" ] || fail "the uninstaller over a running program removed its key"
[ -f "$workdir/settings.cfg.lock" ] || fail "the running program holds no settings.cfg.lock"
# With its pages the installer asks instead. Cancel stops it, as the box
# says: status 2, and the program folder as it was.
start "$out/gui-cancel.status" wine "$setup"
page=$(first_setup_page) || exit 1
key_on "$page" Return
box=$(wait_for 60 setup_windows "$page") || { shot gui-no-box; fail "installer pages: no box about the running program"; }
key_on "$box" Escape
wait_exit 60 "$out/gui-cancel.status" || { shot gui-cancel; fail "installer pages: still running after Cancel"; }
[ "$(cat "$out/gui-cancel.status")" = 2 ] || fail "installer pages: Cancel gave status $(cat "$out/gui-cancel.status"), not 2"
stamps >"$out/running-after-cancel.txt"
diff -u "$out/running-before.txt" "$out/running-after-cancel.txt" ||
    fail "installer pages: Cancel changed the program folder"
refusals="$refusals, Cancel on its pages ended it with 2"
# Once the program has ended (killed here, so that its lock file stays),
# "Повтор" goes on, and the last page's "Готово" starts the program again
# in its working folder.
start "$out/gui-setup.status" wine "$setup"
page=$(first_setup_page) || exit 1
key_on "$page" Return
box=$(wait_for 60 setup_windows "$page") || { shot gui-no-box; fail "installer pages: no box about the running program"; }
shot gui-running-box
[ ! -s "$out/gui-setup.status" ] || fail "installer pages: ended before the box was answered"
uninstaller_time=$(stat -c %Y "$instdir/uninstall.exe")
kill -9 "$(xdotool getwindowpid "$running")"
wait_exit 60 "$out/running.status" || fail "the killed program still runs"
key_on "$box" Return
# The uninstaller is written last.
end=$(($(date +%s) + 60))
while [ "$(stat -c %Y "$instdir/uninstall.exe")" = "$uninstaller_time" ] && [ "$(date +%s)" -lt "$end" ]; do sleep 0.3; done
[ "$(stat -c %Y "$instdir/uninstall.exe")" != "$uninstaller_time" ] || fail "installer pages: \"Повтор\" did not install"
sleep 2
shot gui-finish
key_on "$page" Return
restarted=$(wait_window 150) || fail "installer pages: \"Готово\" started no program"
[ "$(size_of "$restarted")" = 612x164 ] || fail "installer pages: \"Готово\" started a $(size_of "$restarted") box, not the window"
wait_exit 60 "$out/gui-setup.status" || fail "installer pages: still running after \"Готово\""
[ "$(cat "$out/gui-setup.status")" = 0 ] || fail "installer pages: exit status $(cat "$out/gui-setup.status")"
timeout 30 wineserver -k || true
[ -f "$workdir/settings.cfg.lock" ] || fail "killing the program removed its lock file (the test needs it left)"
(cd "$workdir" && start "$out/after-kill.status" wine "$instdir/vellomin.exe")
again=$(wait_window 150) || fail "after the kill: no window"
shot after-kill
size=$(size_of "$again")
[ "$size" = 612x164 ] || fail "after the kill: a $size box instead of the window (see after-kill.png)"
timeout 30 wineserver -k || true
wait_exit 60 "$out/after-kill.status" || fail "after the kill: the program survived the wine server"
cp "$top/samples/settings.cfg" "$workdir/settings.cfg"
say "running program: $refusals, and neither changed anything; with its pages the installer asked for its language in both, took Russian and asked about the program, went on once it had ended and started it again; after the wine server was killed the next start opened the window ($(($(date +%s) - t0)) s)"

t0=$(date +%s)
# Refused counts, in a folder of their own: the warning box, status 1 and the
# file byte for byte as it was, time stamp included.
neg=$out/negative
mkdir -p "$neg"
printf '[General]\nNUM_BOX=-1\nNUM_BOX_CALL=3\n' >"$neg/settings.cfg"
cp "$top/samples/style.qss" "$neg/"
touch -d '2026-01-01 00:00:00' "$neg/settings.cfg"
before=$(stat -c '%Y %s' "$neg/settings.cfg")
sum=$(sha256sum <"$neg/settings.cfg")
(cd "$neg" && start "$out/negative.status" wine "$instdir/vellomin.exe")
box=$(wait_window 150) || fail "NUM_BOX=-1: no box"
shot negative-box
size=$(size_of "$box")
[ "$size" != 612x164 ] || fail "NUM_BOX=-1: the main window opened"
yellow=$(yellow_pixels "$box")
[ "${yellow:-0}" -ge 100 ] || fail "NUM_BOX=-1: the box ($size) shows no warning sign"
[ ! -s "$out/negative.status" ] || fail "NUM_BOX=-1: exited before the box was answered"
press "$box"
wait_exit 60 "$out/negative.status" || fail "NUM_BOX=-1: still running after the box"
[ "$(cat "$out/negative.status")" = 1 ] || fail "NUM_BOX=-1: exit status $(cat "$out/negative.status"), not 1"
[ "$(stat -c '%Y %s' "$neg/settings.cfg")" = "$before" ] && [ "$(sha256sum <"$neg/settings.cfg")" = "$sum" ] ||
    fail "NUM_BOX=-1: settings.cfg changed"
[ "$(windows)" = "" ] || fail "NUM_BOX=-1: a window is left"
say "NUM_BOX=-1: warning box ($size, $yellow yellow pixels), exit status 1, file untouched ($(($(date +%s) - t0)) s)"

# From the Start-menu shortcut, as a user starts it: the file it writes must
# land in the shortcut's working folder.
t0=$(date +%s)
start "$out/wine.status" wine start /wait "$link_win"
edit_and_close wine "$out/wine.status"
timeout 60 wineserver -w || true
cmp -s "$top/samples/settings.cfg" "$workdir/settings.cfg" && fail "wine: settings.cfg was not written"
cp "$workdir/settings.cfg" "$out/settings-wine.cfg"
say "wine: window, close with \"Да\", settings.cfg written in $workdir_win ($(($(date +%s) - t0)) s)"

t0=$(date +%s)
lin=$out/linux
mkdir -p "$lin"
cp "$top/samples/settings.cfg" "$top/samples/style.qss" "$lin/"
(cd "$lin" && start "$out/linux.status" env QT_QPA_PLATFORM=xcb "$top/build/windows/linux/vellomin")
edit_and_close linux "$out/linux.status"
cp "$lin/settings.cfg" "$out/settings-linux.cfg"
say "Linux: the same edits and close ($(($(date +%s) - t0)) s)"

/usr/bin/python3 "$here/ini_types.py" "$out/settings-wine.cfg" >"$out/types-wine.txt"
/usr/bin/python3 "$here/ini_types.py" "$out/settings-linux.cfg" >"$out/types-linux.txt"
diff -u "$out/types-linux.txt" "$out/types-wine.txt" ||
    fail "the Windows build writes other keys or kinds of values than the Linux build"
# QSettings ends the lines with CR LF on Windows; the values are compared without.
tr -d '\r' <"$out/settings-wine.cfg" >"$out/settings-wine-lf.cfg"
grep -q "$(printf '\r')\$" "$out/settings-wine.cfg" && crlf=", CR LF line ends on Windows" || crlf=""
for f in settings-wine-lf settings-linux; do
    grep -qx 'name1=Test 1' "$out/$f.cfg" || fail "$f.cfg lacks the typed name: $(grep name1 "$out/$f.cfg")"
    grep -qx 'use1=1' "$out/$f.cfg" || fail "$f.cfg lacks the switched-on call: $(grep use1= "$out/$f.cfg")"
    for n in 2 3 12; do grep -qx "use$n=0" "$out/$f.cfg" || fail "$f.cfg: use$n is not 0"; done
done
say "settings.cfg: the same $(wc -l <"$out/types-wine.txt") keys and kinds from both builds, name1 and use1 as edited$crlf"

# The portable zip: the same program files, the style sheet and the window's
# place beside the program; started in its own folder, as Explorer does, it
# asks for the counts first, then writes there.
t0=$(date +%s)
zipdir=$out/portable
mkdir -p "$zipdir"
(cd "$zipdir" && unzip -q "$top/build/windows/Vellomin-$version-win64.zip") || fail "cannot unpack the zip"
portable=$zipdir/Vellomin-$version-win64
(cd "$portable" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$out/zipped.txt"
(cd "$stage" && find . -type f ! -path './samples/*' | sed 's|^\./||'; echo settings.cfg; echo style.qss) |
    LC_ALL=C sort >"$out/zip-expected.txt"
diff -u "$out/zip-expected.txt" "$out/zipped.txt" || fail "the zip holds other files than the build"
tr -d '\r' <"$portable/settings.cfg" | cmp -s "$out/first-settings.cfg" - ||
    fail "portable: settings.cfg is not the window's place alone: $(cat "$portable/settings.cfg")"
(cd "$portable" && start "$out/portable.status" wine "$portable/vellomin.exe")
question=$(wait_window 150) || fail "portable: no window"
title=$(xdotool getwindowname "$question")
[ "$title" = "Ячейки и сигналы устройства — Vellomin" ] || fail "portable: '$title' instead of the counts question"
key_on "$question" 4
xdotool key Tab 3 Return
end=$(($(date +%s) + 30))
while windows | grep -qx "$question" && [ "$(date +%s)" -lt "$end" ]; do sleep 0.2; done
edit_and_close portable "$out/portable.status"
cmp -s "$top/samples/settings.cfg" "$portable/settings.cfg" && fail "portable: settings.cfg was not written"
grep -q '^name1=Test 1' "$portable/settings.cfg" || fail "portable: settings.cfg lacks the typed name"
say "portable zip: $(wc -l <"$out/zipped.txt") files, started in its folder, settings.cfg written there ($(($(date +%s) - t0)) s)"

# --- the uninstaller -------------------------------------------------------------
# Over an English installation, whose shortcut has the English name.
t0=$(date +%s)
LC_ALL=en_US.UTF-8 timeout 300 wine "$setup" /S >>"$out/setup.log" 2>&1 || fail "the English install exited with $?"
timeout 120 wineserver -w || fail "wineserver did not settle after the English install"
[ -f "$link_en" ] || fail "no shortcut '$(basename "$link_en")' to uninstall"
cp "$workdir/settings.cfg" "$out/before-uninstall.cfg"
# The uninstaller copies itself away and returns at once: wait for wine to end.
timeout 120 wine "$instdir/uninstall.exe" /S >"$out/uninstall.log" 2>&1 || fail "the uninstaller exited with $?"
timeout 120 wineserver -w || fail "wineserver did not settle after the uninstaller"
[ ! -e "$instdir" ] || fail "left after uninstalling: $(cd "$instdir" && find . | tr '\n' ' ')"
[ ! -e "$link" ] && [ ! -e "$link_en" ] || fail "a shortcut is left after uninstalling"
timeout 60 wine reg query "$uninst_key" >/dev/null 2>&1 && fail "the uninstall key is left"
cmp -s "$out/before-uninstall.cfg" "$workdir/settings.cfg" || fail "uninstalling changed the user's settings.cfg"
[ -f "$workdir/style.qss" ] || fail "uninstalling removed the user's style.qss"
say "uninstall of an English installation: program, shortcut and key gone, $workdir_win kept ($(($(date +%s) - t0)) s)"
say "all passed in $(($(date +%s) - t_start)) s"
