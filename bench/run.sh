#!/bin/sh
# Builds the benchmarks (Release) in a temporary folder, runs them and prints
# the results as Markdown tables.
#   bench/run.sh [RUNS]      RUNS: start-ups per program and runs per export, default 30
#   VELLOMIN_JOBS=N          build jobs, default all CPUs
# Needs cmake, g++, Qt 5 development files and valgrind.
set -eu

here=$(cd -- "$(dirname -- "$0")" && pwd)
source_dir=$(cd -- "$here/.." && pwd)
runs=${1:-30}
save_reps=200     # timed Save all clicks
cg_save_reps=10   # Save all clicks under callgrind
slots=254
schedule_rounds=20  # interleaved rounds of the schedule window driver

tmp=$(mktemp -d)
trap 'rm -rf -- "$tmp"' EXIT
log=$tmp/log.txt

fail() {
    echo "bench: $*" >&2
    tail -n 30 "$log" >&2 || true
    echo "bench: FAILED: $*"
    exit 1
}

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

echo "building (Release) in $tmp/build ..." >&2
cmake -S "$source_dir" -B "$tmp/build" -DCMAKE_BUILD_TYPE=Release -DVELLOMIN_TESTS=OFF \
    >>"$log" 2>&1 || fail "cmake configure"
cmake --build "$tmp/build" -j "${VELLOMIN_JOBS:-$(nproc)}" --target vellomin_bench >>"$log" 2>&1 || fail "build"
bin=$tmp/build/bench

# Inclusive instruction count of one function in a callgrind profile.
annotate() {
    callgrind_annotate --inclusive=yes --auto=no --threshold=100 "$1" 2>/dev/null
}
ir_of() {
    awk -v f="$2" 'index($0, f) && $1 ~ /^[0-9,]+$/ { gsub(",", "", $1); print $1; found = 1; exit }
                   END { if (!found) print 0 }' "$1"
}
mega() {
    awk -v n="$1" 'BEGIN { printf "%.2f", n / 1e6 }'
}

echo "# Vellomin benchmarks"
echo
echo "- machine: $(nproc) CPUs, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
echo "- date: $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "- Qt: $(dpkg-query -W -f '${Version}' libqt5widgets5 2>/dev/null || echo unknown), platform plugin: offscreen"
echo

# Start-up: the sample settings (4 boxes of 3 calls) and style sheet, as a first start.
mkdir "$tmp/start"
cp -- "$source_dir/samples/settings.cfg" "$source_dir/samples/style.qss" "$tmp/start/"
echo "## Start-up to first painted window, and peak resident memory then"
echo
(cd "$tmp/start" && "$bin/start_driver" "$runs" "vellomin=$bin/vellomin_probed" "bare_qt=$bin/bare_qt") \
    2>>"$log" || fail "start-up runs"
echo

for name in vellomin_probed bare_qt; do
    (cd "$tmp/start" && valgrind --tool=callgrind --callgrind-out-file="$tmp/cg.$name" \
        "$bin/$name" >/dev/null 2>>"$log") || fail "callgrind $name"
    annotate "$tmp/cg.$name" > "$tmp/cg.$name.txt"
done
v=$tmp/cg.vellomin_probed.txt
b=$tmp/cg.bare_qt.txt
v_total=$(ir_of "$v" "PROGRAM TOTALS")
b_total=$(ir_of "$b" "PROGRAM TOTALS")
echo "## Start-up instructions (callgrind, one run each, millions)"
echo
echo "| part | vellomin | bare_qt |"
echo "|---|---|---|"
echo "| whole process | $(mega "$v_total") | $(mega "$b_total") |"
echo "| ratio | $(awk -v a="$v_total" -v b="$b_total" 'BEGIN { printf "%.2f", a / b }') | 1.00 |"
echo "| before main (loader, static init) | $(mega $((v_total - $(ir_of "$v" "entry.cpp:main [")))) | $(mega $((b_total - $(ir_of "$b" "bare_qt.cpp:main [")))) |"
echo "| QApplication constructor | $(mega "$(ir_of "$v" "QApplication::QApplication(int&")") | $(mega "$(ir_of "$b" "QApplication::QApplication(int&")") |"
echo "| QWidget base constructor (first font: fontconfig set-up) | $(mega "$(ir_of "$v" "QWidget::QWidget(QWidget*, QFlags")") | $(mega "$(ir_of "$b" "QWidget::QWidget(QWidget*, QFlags")") |"
echo "| Ui_Widget::setupUi | $(mega "$(ir_of "$v" "Ui_Widget::setupUi")") | - |"
echo "| show() | $(mega "$(ir_of "$v" "???:QWidget::show()")") | $(mega "$(ir_of "$b" "???:QWidget::show()")") |"
echo "| event loop to first paint | $(mega "$(ir_of "$v" "QApplication::exec()")") | $(mega "$(ir_of "$b" "QApplication::exec()")") |"
echo "| spread over the rows above: font engine load (QFontDatabase::load) | $(mega "$(ir_of "$v" "QFontDatabase::load(")") | $(mega "$(ir_of "$b" "QFontDatabase::load(")") |"
echo "| spread over the rows above: icons from resources (QIcon::addFile) | $(mega "$(ir_of "$v" "QIcon::addFile(")") | $(mega "$(ir_of "$b" "QIcon::addFile(")") |"
echo "| style sheet (setStyleSheet) | $(mega "$(ir_of "$v" "QApplication::setStyleSheet(")") | - |"
echo "| the program's own set-up (load_schedule, set_editor_time) | $(mega $(( $(ir_of "$v" "Widget::load_schedule()") + $(ir_of "$v" "Widget::set_editor_time(") ))) | - |"
echo

# Save all: a full table, every slot used, through the test double.
mkdir "$tmp/save"
cp -- "$source_dir/samples/style.qss" "$tmp/save/"
now=$(date +%s)
{
    printf '[General]\nNUM_BOX=2\nNUM_BOX_CALL=127\n\n[names]\nname1=A\nname2=B\n\n[times]\n'
    i=1
    while [ "$i" -le "$slots" ]; do
        printf 'time%d=%d\n' "$i" $((now + 3600 + i * 60))
        i=$((i + 1))
    done
    printf '\n[used]\n'
    i=1
    while [ "$i" -le "$slots" ]; do
        printf 'use%d=1\n' "$i"
        i=$((i + 1))
    done
} > "$tmp/save/settings.cfg"
cp -- "$tmp/save/settings.cfg" "$tmp/save/settings.cfg.orig"

out=$(cd "$tmp/save" && "$bin/save_all" "$save_reps" 2>>"$log") || fail "save_all"
field() { printf '%s\n' "$out" | sed -n "s/^$1=//p"; }
click_ns=$(field click_ns)
loop_ns=$(field loop_ns)
box_ns=$(field box_ns)

cp -- "$tmp/save/settings.cfg.orig" "$tmp/save/settings.cfg"
(cd "$tmp/save" && valgrind --tool=callgrind --callgrind-out-file="$tmp/cg.save" \
    "$bin/save_all" "$cg_save_reps" >/dev/null 2>>"$log") || fail "callgrind save_all"
annotate "$tmp/cg.save" > "$tmp/cg.save.txt"
s=$tmp/cg.save.txt
per_click() { awk -v n="$(ir_of "$s" "$1")" -v r="$cg_save_reps" 'BEGIN { printf "%.0f", n / r }'; }
click_ir=$(per_click "Widget::on_SaveButton_clicked()")
transfer_ir=$(per_click "Widget::data_transfer()")
plain_ir=$(per_click "plain_save_loop(")
box_ir=$(per_click "Widget::show_message(")
conf_ir=$(per_click "Widget::conf_set_val()")
reports=$((slots + 1))

echo "## Save all, $slots slots + clock = $reports reports, through the test double"
echo
echo "| measure | Save all click | of which: transfer (data_transfer) | of which: result box | of which: settings write (conf_set_val) | plain loop, same reports |"
echo "|---|---|---|---|---|---|"
echo "| instructions per Save all (callgrind, $cg_save_reps clicks) | $click_ir | $transfer_ir | $box_ir | $conf_ir (of it QSettings::sync: $(per_click "QSettings::sync()")) | $plain_ir |"
echo "| median wall time, $save_reps clicks (us) | $(awk -v n="$click_ns" 'BEGIN { printf "%.1f", n / 1e3 }') | - | $(awk -v n="$box_ns" 'BEGIN { printf "%.1f", n / 1e3 }') (box alone) | - | $(awk -v n="$loop_ns" 'BEGIN { printf "%.1f", n / 1e3 }') |"
echo
awk -v t="$transfer_ir" -v p="$plain_ir" -v n="$reports" -v c="$click_ir" 'BEGIN {
    printf "- transfer vs plain loop: %.2fx instructions; the program'"'"'s own cost: %.0f instructions per report (%.0f vs %.0f per report)\n", t / p, (t - p) / n, t / n, p / n
    printf "- the transfer is %.1f%% of the click; the rest is the result box and the settings write\n", 100 * t / c
}'
echo

# The exports of the same full table, each a whole process of the program.
echo "## Schedule export, $slots slots, whole process (spawn to exit)"
echo
(cd "$tmp/save" && cp settings.cfg.orig settings.cfg && "$bin/export_driver" "$runs" \
    "PDF (--schedule-pdf)=$tmp/build/vellomin --schedule-pdf $tmp/save/schedule.pdf" \
    "CSV (--schedule-csv)=$tmp/build/vellomin --schedule-csv $tmp/save/schedule.csv") \
    2>>"$log" || fail "export runs"
echo
for kind in pdf csv; do
    (cd "$tmp/save" && valgrind --tool=callgrind --callgrind-out-file="$tmp/cg.$kind" \
        "$tmp/build/vellomin" --schedule-$kind "$tmp/save/schedule.$kind" >/dev/null 2>>"$log") \
        || fail "callgrind $kind export"
    annotate "$tmp/cg.$kind" > "$tmp/cg.$kind.txt"
done
pdf_total=$(ir_of "$tmp/cg.pdf.txt" "PROGRAM TOTALS")
csv_total=$(ir_of "$tmp/cg.csv.txt" "PROGRAM TOTALS")
echo "| instructions (callgrind, millions) | PDF | CSV |"
echo "|---|---|---|"
echo "| whole process | $(mega "$pdf_total") | $(mega "$csv_total") |"
echo "| of it: laying out and painting the page (print_schedule) | $(mega "$(ir_of "$tmp/cg.pdf.txt" "print_schedule(Schedule const&, QDate const&, QPaintDevice*")") | - |"
echo "| of that: the PDF engine's end, fonts embedded (QPdfEngine::end) | $(mega "$(ir_of "$tmp/cg.pdf.txt" "QPdfEngine::end()")") | - |"
echo "| of that: the painter's first font, fontconfig set-up (QPainter::begin) | $(mega "$(ir_of "$tmp/cg.pdf.txt" "QPainter::begin(QPaintDevice")") | - |"
echo

# The settings write of one Save all beside a minimal durable save of the
# same bytes (write + fsync, rename, fsync of the folder), in turns, in one
# folder of the disk that $tmp is on.
mkdir "$tmp/durable"
out=$(cd "$tmp/durable" && "$bin/save_settings" "$save_reps" 2>>"$log") || fail "save_settings"
save_ns=$(field save_ns)
floor_ns=$(field floor_ns)
(cd "$tmp/durable" && valgrind --tool=callgrind --callgrind-out-file="$tmp/cg.durable" \
    "$bin/save_settings" "$cg_save_reps" >/dev/null 2>>"$log") || fail "callgrind save_settings"
annotate "$tmp/cg.durable" > "$tmp/cg.durable.txt"
d=$tmp/cg.durable.txt
per_save() { awk -v n="$(ir_of "$d" "$1")" -v r="$cg_save_reps" 'BEGIN { printf "%.0f", n / r }'; }
echo "## Settings write, $slots slots, beside the durable floor on the same disk ($(df -T "$tmp" | awk 'NR == 2 { print $2 }'))"
echo
echo "| measure | settings write (save_settings) | durable floor | ratio |"
echo "|---|---|---|---|"
echo "| median wall time, $save_reps saves each, in turns (us) | $(awk -v n="$save_ns" 'BEGIN { printf "%.1f", n / 1e3 }') | $(awk -v n="$floor_ns" 'BEGIN { printf "%.1f", n / 1e3 }') | $(awk -v a="$save_ns" -v b="$floor_ns" 'BEGIN { printf "%.2f", a / b }') |"
echo "| instructions per save (callgrind, $cg_save_reps saves) | $(per_save "save_settings(") | $(per_save "durable_floor(") | - |"
echo

# The schedule window: settings.cfg of BOXES boxes of CALLS calls, every box
# named, every slot on at a minute of its own from 12:00 today.
schedule_folder() {
    dir=$tmp/schedule_$1x$2
    mkdir -p "$dir"
    cp -- "$source_dir/samples/style.qss" "$dir/"
    noon=$(date -d 'today 12:00' +%s)
    {
        printf '[General]\nNUM_BOX=%d\nNUM_BOX_CALL=%d\n\n[names]\n' "$1" "$2"
        b=1
        while [ "$b" -le "$1" ]; do
            printf 'name%d=Лекарство %d\n' "$b" "$b"
            b=$((b + 1))
        done
        printf '\n[times]\n'
        i=1
        while [ "$i" -le $(($1 * $2)) ]; do
            printf 'time%d=%d\n' "$i" $((noon + (i - 1) * 60))
            i=$((i + 1))
        done
        printf '\n[used]\n'
        i=1
        while [ "$i" -le $(($1 * $2)) ]; do
            printf 'use%d=1\n' "$i"
            i=$((i + 1))
        done
    } > "$dir/settings.cfg"
    echo "$dir"
}

echo "## Schedule window, $slots slots (2 boxes of 127 calls), typed by keys, beside plain QTableWidgets"
echo
dir=$(schedule_folder 2 127)
(cd "$dir" && "$bin/schedule_window" "$schedule_rounds") 2>>"$log" || fail "schedule window"
echo
echo

# Every size from its own process: the counts are read at start-up.
echo "## Schedule window by size (medians, ms, $schedule_rounds interleaved rounds each)"
echo
echo "| slots (boxes x calls) | typed time, schedule window | same keys, plain table | ratio | name key, window never opened | window open | window closed | one plain cell set and redrawn | open / (never + cell) | opening, schedule window | plain table | ratio |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|"
for size in 2x6 2x32 2x64 2x127 127x2; do
    dir=$(schedule_folder "${size%x*}" "${size#*x}")
    (cd "$dir" && "$bin/schedule_window" "$schedule_rounds" --row) 2>>"$log" \
        || fail "schedule window, $size"
done
echo
echo "bench: done"
