#!/bin/bash
# The whole Windows program under wine and Xvfb inside the guest
# (run_guest.sh --wine), driven with xdotool against a virtual device that
# answers Read all with the words below: Connect, Read all and Save all, each
# result box read back through the clipboard (a message box copies its text
# on Ctrl+C), and the device's log and the settings file checked.
# usage: wine_program_test.sh WINDOWS_DIR CLIPBOARD_EXE SAMPLES_DIR
#   WINDOWS_DIR   vellomin.exe with its DLLs, or a folder holding such a folder
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=wine_lib.sh
. "$here/wine_lib.sh"
dir=${1:?usage: wine_program_test.sh WINDOWS_DIR CLIPBOARD_EXE SAMPLES_DIR}
clipboard_exe=${2:?} samples=${3:?}
device_log=$log/device0.log

# The first vellomin.exe with its DLLs beside it: a build tree may also hold
# the bare one the linker made.
exe=''
while IFS= read -r candidate; do
    [[ -f $(dirname "$candidate")/Qt5Core.dll ]] && { exe=$candidate; break; }
done < <({ [[ -f $dir/vellomin.exe ]] && echo "$dir/vellomin.exe"
           find "$dir" -maxdepth 3 -name vellomin.exe 2>/dev/null | sort; })
if [[ -z $exe ]]; then
    echo "SKIP: no vellomin.exe with Qt5Core.dll beside it in $dir" \
         "(build it with tools/windows/build.sh, or set VELLOMIN_WINDOWS_DIR)"
    exit 77
fi
for tool in Xvfb xdotool; do
    command -v $tool >/dev/null || { echo "SKIP: no $tool (tests/guest/install-deps.sh)"; exit 77; }
done
echo "program: $exe"

# The words the device gives Read all, slot by slot (4 boxes of 3 calls):
# far-future times, disabled slots (0) and one time long past.
words=(4000000000 0 4000000120 4000003600 0 0 1000000000 4000086400 0 4000172800 4294967295 0)
start_device device0 --get-words "$(IFS=,; echo "${words[*]}")"

export DISPLAY=:7
Xvfb :7 -screen 0 800x600x24 -dpi 96 -nolisten tcp >"$log/xvfb.err" 2>&1 &
for ((i = 0; i < 100; i++)); do [[ -S /tmp/.X11-unix/X7 ]] && break; sleep 0.1; done
[[ -S /tmp/.X11-unix/X7 ]] || { echo "FAIL: Xvfb did not start"; exit 1; }

xdo() { timeout 20 xdotool "$@"; }
windows() { xdo search --onlyvisible --name '^Vellomin$' 2>/dev/null | wc -l; }
one_window() { [[ $(windows) == 1 ]]; }
box_shown() { [[ $(windows) == 2 ]]; }

screenshot() { # NAME: kept only when a check failed (import: package imagemagick)
    command -v import >/dev/null && timeout 20 import -window root "/tmp/$1.png" 2>/dev/null && base64 -w0 "/tmp/$1.png" >"/tmp/$1.png.b64"
}
keep_screenshots() { ((failures)) && cp /tmp/*.png.b64 "$log/" 2>/dev/null; }

start_wine
work=/tmp/vellomin-work
mkdir -p "$work" && cp "$samples/settings.cfg" "$samples/style.qss" "$work/"
# The guest's wine has an English Windows locale; the checks read the
# Russian boxes, so Russian is chosen as a user would. [view] is the
# sample's last section.
[[ $(grep '^\[' "$work/settings.cfg" | tail -n 1) == '[view]' ]] \
    || { echo "FAIL: the sample settings.cfg no longer ends with [view]"; exit 1; }
printf 'language=ru\n' >>"$work/settings.cfg"
cd "$work" || exit 1
t_start=$EPOCHREALTIME
wine "$exe" >"$log/vellomin.out" 2>"$log/vellomin.err" &
program=$!
running() { kill -0 "$program" 2>/dev/null; }
window_or_exit() { one_window || ! running; }
wait_for 200 window_or_exit
one_window
check $? "the window titled Vellomin appeared (after $(seconds_since "$t_start") s)"
running || { wait "$program"; echo "the program exited with status $?"; }
main=$(xdo search --onlyvisible --name '^Vellomin$' | head -n 1)
[[ -n $main ]] || { screenshot start; keep_screenshots; finish_checks; exit 1; }
sleep 1
screenshot window

# press NAME X TEXT: clicks the button at (X, 120) in the window, waits for
# the result box, copies its text and dismisses it.
press() {
    local name=$1 x=$2 text=$3 t0=$EPOCHREALTIME found=1
    xdo mousemove --window "$main" "$x" 120 click 1
    wait_for 60 box_shown
    check $? "$name: a result box appeared (after $(seconds_since "$t0") s)"
    screenshot "$name"
    for ((try = 0; try < 3 && found; try++)); do
        xdo key ctrl+c
        sleep 0.5
        run_wine "clipboard-$name" 60 "$clipboard_exe"
        grep -qx "$text" "$log/clipboard-$name.out"
        found=$?
    done
    check $found "$name: the box says \"$text\""
    xdo key Return
    wait_for 30 one_window
    check $? "$name: the box closed on Return"
}

press connect 420 'Устройство подключено'
press read-all 470 'Данные получены'
t_save=$(date +%s)
press save-all 520 'Данные сохранены'
t_saved=$(date +%s)

check "$(grep -c '^GET word=' "$device_log" | grep -qx ${#words[@]}; echo $?)" \
    "read-all: the device answered ${#words[@]} Get Feature requests"
got=$(set_lines "$device_log")
clock=$(sed -n "$((${#words[@]} + 1))p" <<<"$got" | sed -n 's/.* word=\([0-9]*\)$/\1/p')
check "$([[ -n $clock ]] && ((clock >= t_save && clock <= t_saved)); echo $?)" \
    "save-all: the clock word ($clock) came after the slots (pressed between $t_save and $t_saved)"
# Save all moves a past time on by whole days until it is no longer earlier
# than the clock; a disabled slot (0 after Read all) goes as 0.
sent=()
for w in "${words[@]}"; do
    if ((w != 0 && w < ${clock:-0})); then w=$((w + (clock - w + 86399) / 86400 * 86400)); fi
    sent+=("$w")
done
expected=$(for w in "${sent[@]}"; do report_line "$w"; done; report_line "${clock:-0}")
check "$([[ $got == "$expected" ]]; echo $?)" \
    "save-all: the device got every slot word and the clock word, byte for byte, in order, nothing more"
[[ $got == "$expected" ]] || diff <(echo "$expected") <(echo "$got")

# The settings file (Windows line ends) is written once the box is gone.
settings() { tr -d '\r' <"$work/settings.cfg" 2>/dev/null; }
settings_saved() { settings | grep -q '^time12='; }
wait_for 20 settings_saved
settings >"$log/settings.cfg"
# QSettings writes the keys in text order (time1, time10, ...). A slot the
# device answered with 0 is off and keeps the time the window had, so the
# times are checked for the slots sent with one.
times='' got_times=''
for ((i = 0; i < ${#sent[@]}; i++)); do
    ((sent[i] != 0)) || continue
    times+="time$((i + 1))=${sent[i]}"$'\n'
    got_times+="$(grep -x "time$((i + 1))=[0-9]*" "$log/settings.cfg")"$'\n'
done
flags=$(for ((i = 0; i < ${#sent[@]}; i++)); do echo "use$((i + 1))=$((sent[i] != 0))"; done | sort)
check "$([[ -n $times && $got_times == "$times" ]]; echo $?)" \
    "save-all: settings.cfg holds the times sent"
check "$([[ $(grep '^use[0-9]*=' "$log/settings.cfg" | sort) == "$flags" ]]; echo $?)" \
    "save-all: settings.cfg holds the enable flags"

keep_screenshots
finish_checks
