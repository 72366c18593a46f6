// Save all of a full table (run in a folder whose settings.cfg asks for
// 2 boxes of 127 calls) through the HID test double, against a plain loop
// that hands the same 255 reports to the same set_feature.
//   save_all REPS
// Prints medians in nanoseconds. Under callgrind the functions
// Widget::data_transfer() and plain_save_loop give the instruction counts.

#include "device_words.h"
#include "fake_hid.h"
#include "message_box.h"
#include "widget.h"
#include "widget_state.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const char *const DEVICE_PATH = "/dev/hidraw0#vid_16c0&pid_05df";
constexpr size_t REPORTS = MAX_SLOTS + 1;

void fresh_fake()
{
    fake_hid::reset();
    fake_hid::script().interfaces = {{DEVICE_PATH, true, true, 5}};
}

// Kept out of line so that a profile shows it as a function of its own.
__attribute__((noinline)) bool plain_save_loop(const std::vector<quint32> &words)
{
    bool ok = true;
    for (const quint32 word : words) {
        unsigned char report[5]
            = {0, uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
        if (!hid::set_feature(DevHandle, report, sizeof report))
            ok = false;
    }
    return ok;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template<typename F> double elapsed_ns(F &&f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const auto t1 = std::chrono::steady_clock::now();
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count());
}

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "save_all: %s\n", what);
    std::exit(1);
}

} // namespace

int main(int argc, char **argv)
{
    const int reps = argc > 1 ? std::atoi(argv[1]) : 100;
    QApplication app(argc, argv);

    // Every box is answered at its first turn of its event loop.
    int boxes = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&boxes] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            ++boxes;
            box->done(0);
        }
    });
    closer.start(0);

    fresh_fake();
    Widget w;
    w.show();
    if (NUM_CALLS != MAX_SLOTS)
        fail("settings.cfg here must ask for NUM_BOX=2, NUM_BOX_CALL=127");
    auto *connect = w.findChild<QPushButton *>(QStringLiteral("ConnectButton"));
    auto *save = w.findChild<QPushButton *>(QStringLiteral("SaveButton"));
    if (!connect || !save)
        fail("buttons not found");
    connect->click();
    if (!save->isEnabled() || !DevHandle)
        fail("the test double did not connect");

    std::vector<double> click_ns, loop_ns, box_ns;
    std::vector<quint32> words(REPORTS);
    for (int r = 0; r < reps; ++r) {
        fresh_fake();
        const int before = boxes;
        click_ns.push_back(elapsed_ns([&] { save->click(); }));
        if (fake_hid::reports().size() != REPORTS || boxes != before + 1)
            fail("Save all did not send 255 reports and show one box");
        for (size_t i = 0; i < REPORTS; ++i) {
            const auto &b = fake_hid::reports()[i].bytes;
            words[i] = b[1] | b[2] << 8 | b[3] << 16 | quint32(b[4]) << 24;
        }

        fresh_fake();
        loop_ns.push_back(elapsed_ns([&] {
            if (!plain_save_loop(words))
                fail("plain loop failed");
        }));
        if (fake_hid::reports().size() != REPORTS)
            fail("plain loop did not send 255 reports");

        // The same box as Save all shows, on its own.
        box_ns.push_back(elapsed_ns(
            [] { result_box(QMessageBox::Information, QStringLiteral("Данные сохранены")); }));
    }
    std::printf("reps=%d\nclick_ns=%.0f\nloop_ns=%.0f\nbox_ns=%.0f\n", reps, median(click_ns),
                median(loop_ns), median(box_ns));
    std::fflush(stdout);
    // Closing the window would ask for confirmation and save once more.
    std::_Exit(0);
}
