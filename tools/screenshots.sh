#!/bin/sh
# Takes screenshots of Vellomin on a virtual X display at 100, 125, 150 and
# 200 % (Xft.dpi 96, 120, 144, 192), with and without the sample style
# sheet, under ru_RU.UTF-8, en_US.UTF-8 and C.UTF-8, into
# build/screenshots/, and prints the size of each window as X reports it.
# Then the schedule window while a time is typed into it, at 100 %.
# With --docs it makes every picture in docs/: the Russian 100 % and 150 %
# ones, the English 100 % one, the schedule window while a time is typed
# and below the main window (in Russian and in English), the schedule window
# with the pills counted, the first-run dialog and the printout; and the Windows ones through
# tools/windows/screenshots.sh --docs when wine and the cached Qt for Windows
# are there (building that Qt takes minutes, so it is never started here).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/deps.sh" screenshots
"$top/tools/locales.sh"
build="$top/build"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELLOMIN_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
shots="$build/screenshots"
rm -rf "$shots"
mkdir -p "$shots"

# One display for all; -noreset keeps the Xft.dpi resource between clients.
xvfb-run -a -s "-screen 0 2560x1440x24 -dpi 96 -noreset" sh -s "$top" "$build" "$shots" <<'SHOTS'
set -eu
top=$1 build=$2 shots=$3
for lang in ru_RU.UTF-8 en_US.UTF-8 C.UTF-8; do
    for dpi in 96 120 144 192; do
        for look in sheet plain; do
            work="$shots/work"
            rm -rf "$work"
            mkdir -p "$work"
            # The sample counts and position, and box 1's first call set to
            # 08:30 tomorrow for a medicine with a Cyrillic name.
            cp "$top/samples/settings.cfg" "$work/"
            printf '\n[names]\nname1=\\x410\\x441\\x43f\\x438\\x440\\x438\\x43d\n' >>"$work/settings.cfg"
            printf '[times]\ntime1=%s\n[used]\nuse1=1\n' "$(date -d 'tomorrow 08:30' +%s)" \
                >>"$work/settings.cfg"
            [ "$look" = plain ] || cp "$top/samples/style.qss" "$work/"
            echo "Xft.dpi: $dpi" | xrdb -merge
            (cd "$work" && LANG=$lang LC_ALL= exec "$build/vellomin") &
            app=$!
            timeout 10 xdotool search --sync --onlyvisible --name '^Vellomin$' >/dev/null ||
                { echo "no window for $lang $dpi $look" >&2; exit 1; }
            sleep 1
            info=$(xwininfo -name Vellomin)
            x=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
            y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
            w=$(echo "$info" | sed -n 's/.*Width: *//p')
            h=$(echo "$info" | sed -n 's/.*Height: *//p')
            name="vellomin-$((dpi * 100 / 96))-$look-${lang%%.*}"
            import -window root -crop "${w}x$h+$x+$y" +repage "$shots/$name.png"
            echo "$name: ${w}x$h at $x,$y"
            kill "$app"
            wait "$app" 2>/dev/null || true
        done
    done
done
rm -rf "$shots/work"
SHOTS

# The schedule window while a time is being typed into it, at 100 %, in
# Russian, with and without the sample style sheet.
xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" sh -s "$top" "$build" "$shots" <<'EDITING'
set -eu
top=$1 build=$2 shots=$3
at() { date -d "tomorrow $1" +%s; }
for look in sheet plain; do
    work="$shots/work"
    rm -rf "$work"
    mkdir -p "$work"
    cp "$top/samples/settings.cfg" "$work/"
    # Three boxes named and set; the fourth is being filled in.
    printf '\n[names]\nname1=%s\nname2=%s\nname3=%s\n' \
        '\x410\x441\x43f\x438\x440\x438\x43d' '\x41c\x435\x442\x444\x43e\x440\x43c\x438\x43d' \
        '\x412\x438\x442\x430\x43c\x438\x43d D' >>"$work/settings.cfg"
    printf '[times]\n' >>"$work/settings.cfg"
    n=1
    for time in 08:00 14:00 20:00 08:00 20:00 20:00 09:00 09:00 09:00; do
        printf 'time%d=%s\n' "$n" "$(at $time)" >>"$work/settings.cfg"
        n=$((n + 1))
    done
    printf '[used]\nuse1=1\nuse2=1\nuse3=1\nuse4=1\nuse6=1\nuse7=1\n' >>"$work/settings.cfg"
    [ "$look" = plain ] || cp "$top/samples/style.qss" "$work/"
    (cd "$work" && LANG=ru_RU.UTF-8 LC_ALL= exec "$build/vellomin") &
    app=$!
    timeout 10 xdotool search --sync --onlyvisible --name '^Vellomin$' >/dev/null ||
        { echo "no window for the schedule, $look" >&2; exit 1; }
    sleep 1
    # No window manager here: the keys go to the window that X focuses.
    main=$(xdotool search --onlyvisible --name '^Vellomin$' | head -1)
    xdotool windowfocus --sync "$main"
    # F2, then box 4's name, Tab, 8, Tab, and 14 still being typed.
    xdotool key F2
    sleep 1
    id=$(xdotool search --onlyvisible --name 'Vellomin' | grep -vx "$main" | head -1)
    [ -n "$id" ] || { echo "no schedule window, $look" >&2; exit 1; }
    xdotool windowfocus --sync "$id"
    xdotool key Down Down Down Left
    xdotool type Omega-3
    xdotool key Tab 8 Tab 1 4
    sleep 0.5
    import -window "$id" "$shots/schedule-editing-100-$look-ru_RU.png"
    echo "schedule-editing-100-$look-ru_RU: $(xwininfo -id "$id" | sed -n 's/.*Width: *//p')x$(xwininfo -id "$id" | sed -n 's/.*Height: *//p')"
    kill "$app"
    wait "$app" 2>/dev/null || true
done
rm -rf "$shots/work"
EDITING

if [ "${1:-}" = --docs ]; then
    cp "$shots/schedule-editing-100-sheet-ru_RU.png" "$top/docs/screenshot-schedule-editing.png"
    cp "$shots/vellomin-100-sheet-ru_RU.png" "$top/docs/screenshot.png"
    cp "$shots/vellomin-100-plain-ru_RU.png" "$top/docs/screenshot-plain.png"
    cp "$shots/vellomin-150-sheet-ru_RU.png" "$top/docs/screenshot-150.png"
    cp "$shots/vellomin-150-plain-ru_RU.png" "$top/docs/screenshot-plain-150.png"
    cp "$shots/vellomin-100-sheet-en_US.png" "$top/docs/screenshot-en.png"
fi
# The first-run dialog with the counts typed in, and the printout of a day
# (the PDF export's page, rendered), at 100 % with the sample style sheet.
if [ "${1:-}" = --docs ]; then
    first="$shots/first-run"
    mkdir -p "$first/dialog" "$first/day"
    cp "$top/samples/style.qss" "$first/dialog/"
    xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" sh -s "$build" "$first" <<'FIRST'
set -eu
build=$1 first=$2
title="Ячейки и сигналы устройства — Vellomin"
(cd "$first/dialog" && exec "$build/vellomin") &
app=$!
timeout 10 xdotool search --sync --onlyvisible --name "^$title$" >/dev/null ||
    { echo "no counts dialog" >&2; exit 1; }
sleep 1
id=$(xdotool search --name "$title" | head -n 1)
xdotool windowfocus --sync "$id" type 4
xdotool key Tab type 3
sleep 0.5
info=$(xwininfo -id "$id")
x=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
w=$(echo "$info" | sed -n 's/.*Width: *//p')
h=$(echo "$info" | sed -n 's/.*Height: *//p')
import -window root -crop "${w}x$h+$x+$y" +repage "$first/dialog.png"
kill "$app"
wait "$app" 2>/dev/null || true
FIRST
    cp "$first/dialog.png" "$top/docs/screenshot-first-run.png"

    # Four medicines: three at 08:00, one at 14:00, two at 20:00, and a box
    # with its only call off, which the printout warns about.
    day=$first/day
    at() { date -d "tomorrow $1" +%s; }
    {
        printf '[General]\nNUM_BOX=4\nNUM_BOX_CALL=3\n\n[names]\n'
        printf 'name1=\\x410\\x441\\x43f\\x438\\x440\\x438\\x43d\n'
        printf 'name2=\\x41c\\x435\\x442\\x444\\x43e\\x440\\x43c\\x438\\x43d\n'
        printf 'name3=\\x412\\x438\\x442\\x430\\x43c\\x438\\x43d D\n'
        printf 'name4=\\x41e\\x43c\\x435\\x433\\x430-3\n\n[times]\n'
        printf 'time1=%s\ntime2=%s\n' "$(at 08:00)" "$(at 20:00)"
        printf 'time4=%s\ntime5=%s\ntime6=%s\n' "$(at 08:00)" "$(at 14:00)" "$(at 20:00)"
        printf 'time7=%s\ntime10=%s\n\n[used]\n' "$(at 08:00)" "$(at 14:00)"
        printf 'use1=1\nuse2=1\nuse4=1\nuse5=1\nuse6=1\nuse7=1\nuse10=0\n'
    } >"$day/settings.cfg"
    (cd "$day" && "$build/vellomin" --schedule-pdf day.pdf)
    pdftoppm -r 80 -png -singlefile "$day/day.pdf" "$day/page"
    # The part of the page that holds the schedule; without the file's
    # dates, so that the same page gives the same bytes.
    convert "$day/page.png" -crop 662x560+0+0 +repage -define png:exclude-chunks=date,time \
        "$top/docs/printout.png"

    # The schedule window below the main window, as F2 opens it: box 1's
    # first call picked, and box 2's two calls at the same time, which the
    # window warns about.
    # In Russian, and in English with the names in English. The loop's body
    # stays at this depth for the here-document inside it.
    for lang in ru_RU en_US; do
    below=$first/below-$lang
    mkdir -p "$below"
    cp "$top/samples/settings.cfg" "$top/samples/style.qss" "$below/"
    {
        if [ "$lang" = ru_RU ]; then
            printf '\n[names]\nname1=\\x410\\x441\\x43f\\x438\\x440\\x438\\x43d\n'
            printf 'name2=\\x412\\x438\\x442\\x430\\x43c\\x438\\x43d D\n\n[times]\n'
        else
            printf '\n[names]\nname1=Aspirin\nname2=Vitamin D\n\n[times]\n'
        fi
        printf 'time1=%s\ntime2=%s\n' "$(at 08:30)" "$(at 14:00)"
        printf 'time4=%s\ntime5=%s\n\n[used]\n' "$(at 09:00)" "$(at 09:00)"
        printf 'use1=1\nuse2=0\nuse4=1\nuse5=1\n'
    } >>"$below/settings.cfg"
    xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" sh -s "$build" "$below" "$lang" <<'BELOW'
set -eu
build=$1 below=$2 lang=$3
(cd "$below" && LANG=$lang.UTF-8 LC_ALL= exec "$build/vellomin") &
app=$!
timeout 10 xdotool search --sync --onlyvisible --name '^Vellomin$' >/dev/null ||
    { echo "no window for the schedule below" >&2; exit 1; }
sleep 1
main=$(xdotool search --onlyvisible --name '^Vellomin$' | head -1)
xdotool windowfocus --sync "$main" key F2
tries=0
until [ -n "$(xdotool search --onlyvisible --name 'Vellomin' | grep -vx "$main" | head -1)" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || { echo "no schedule window below" >&2; exit 1; }
    sleep 0.1
done
schedule=$(xdotool search --onlyvisible --name 'Vellomin' | grep -vx "$main" | head -1)
sleep 1
# The smallest rectangle that holds both windows.
eval "$(xdotool getwindowgeometry --shell "$main" | sed 's/^/M/')"
eval "$(xdotool getwindowgeometry --shell "$schedule" | sed 's/^/S/')"
left=$((MX < SX ? MX : SX))
top=$((MY < SY ? MY : SY))
right=$((MX + MWIDTH > SX + SWIDTH ? MX + MWIDTH : SX + SWIDTH))
bottom=$((MY + MHEIGHT > SY + SHEIGHT ? MY + MHEIGHT : SY + SHEIGHT))
import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$below/below.png"
echo "schedule-below: main ${MWIDTH}x$MHEIGHT at $MX,$MY, schedule ${SWIDTH}x$SHEIGHT at $SX,$SY"
kill "$app"
wait "$app" 2>/dev/null || true
BELOW
    if [ "$lang" = ru_RU ]; then
        cp "$below/below.png" "$top/docs/screenshot-schedule.png"
    else
        cp "$below/below.png" "$top/docs/screenshot-schedule-en.png"
    fi
    done

    # The schedule window with the pills counted: Aspirin twice a day for
    # 20 days more, Metformin once a day for three, which the window warns
    # about, and Vitamin D without a count.
    stock=$first/stock
    mkdir -p "$stock"
    cp "$top/samples/settings.cfg" "$top/samples/style.qss" "$stock/"
    now=$(date +%s)
    {
        printf '\n[names]\nname1=\\x410\\x441\\x43f\\x438\\x440\\x438\\x43d\n'
        printf 'name2=\\x41c\\x435\\x442\\x444\\x43e\\x440\\x43c\\x438\\x43d\n'
        printf 'name3=\\x412\\x438\\x442\\x430\\x43c\\x438\\x43d D\n\n[stock]\n'
        printf 'counted1=%s\ncounted2=%s\ndose1=1\ndose2=1\npills1=40\npills2=3\n\n' "$now" "$now"
        printf '[times]\ntime1=%s\ntime2=%s\n' "$(at 08:00)" "$(at 20:00)"
        printf 'time4=%s\ntime7=%s\n\n[used]\n' "$(at 08:00)" "$(at 09:00)"
        printf 'use1=1\nuse2=1\nuse4=1\nuse7=1\n'
    } >>"$stock/settings.cfg"
    xvfb-run -a -s "-screen 0 1920x1080x24 -dpi 96" sh -s "$build" "$stock" <<'STOCK'
set -eu
build=$1 stock=$2
(cd "$stock" && LANG=ru_RU.UTF-8 LC_ALL= exec "$build/vellomin") &
app=$!
timeout 10 xdotool search --sync --onlyvisible --name '^Vellomin$' >/dev/null ||
    { echo "no window for the stock" >&2; exit 1; }
sleep 1
main=$(xdotool search --onlyvisible --name '^Vellomin$' | head -1)
xdotool windowfocus --sync "$main" key F2
sleep 1
id=$(xdotool search --onlyvisible --name 'Vellomin' | grep -vx "$main" | head -1)
[ -n "$id" ] || { echo "no schedule window for the stock" >&2; exit 1; }
import -window "$id" "$stock/stock.png"
kill "$app"
wait "$app" 2>/dev/null || true
STOCK
    cp "$stock/stock.png" "$top/docs/screenshot-stock.png"

    qt_stamp="$(sh "$top/tools/windows/qt.sh" --prefix)/.vellomin-stamp"
    if command -v wine >/dev/null 2>&1 && [ -f "$qt_stamp" ]; then
        sh "$top/tools/windows/screenshots.sh" --docs
    else
        echo "docs/windows-*.png not made: they need wine and Qt for Windows (tools/windows/screenshots.sh --docs)"
    fi
fi
echo "Screenshots in $shots"
