// The settings write of one Save all (2 boxes of 127 calls) beside the
// least a durable save can do on the same disk: write the same bytes and
// fsync them, rename over the file, fsync the folder. Run in the folder
// to measure (its disk is the one that counts), in turns, REPS times each:
//   save_settings REPS
// Prints medians in nanoseconds. Under callgrind the functions
// save_settings and durable_floor give the instruction counts.

#include "settings_file.h"
#include "settings_read.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int BOXES = 2, CALLS = 127;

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
    std::fprintf(stderr, "save_settings: %s\n", what);
    std::exit(1);
}

// What the window saves: every name, then each slot's time and flag.
SettingsValues schedule(int round)
{
    SettingsValues values;
    for (int b = 0; b < BOXES; ++b)
        values.append({QStringLiteral("names/name%1").arg(b + 1),
                       QString::fromUtf8("Аспирин %1").arg(round % 10)});
    for (int i = 0; i < BOXES * CALLS; ++i) {
        values.append({QStringLiteral("times/time%1").arg(i + 1), 1767249000u + 60u * i});
        values.append({QStringLiteral("used/use%1").arg(i + 1), int(i % 2)});
    }
    return values;
}

__attribute__((noinline)) void durable_floor(const QByteArray &bytes)
{
    const int fd = ::open("floor.cfg.tmp", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size()
        || ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename("floor.cfg.tmp", "floor.cfg") != 0)
        fail("floor write failed");
    const int dir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0 || ::close(dir) != 0)
        fail("floor folder sync failed");
}

} // namespace

int main(int argc, char **argv)
{
    const int reps = argc > 1 ? std::atoi(argv[1]) : 100;
    QCoreApplication app(argc, argv);
    {
        QFile file(QStringLiteral("settings.cfg"));
        if (!file.open(QIODevice::WriteOnly)
            || file.write("[General]\nNUM_BOX=2\nNUM_BOX_CALL=127\n[view]\nh_offset=100\n") < 0)
            fail("cannot write settings.cfg here");
    }
    QSettings *settings = open_settings(QStringLiteral("settings.cfg"));
    std::vector<double> save_ns, floor_ns;
    for (int r = 0; r < reps; ++r) {
        const SettingsValues values = schedule(r);
        QString why;
        save_ns.push_back(elapsed_ns([&] {
            if (!save_settings(*settings, values, true, why))
                fail(qPrintable(why));
        }));
        QFile saved(QStringLiteral("settings.cfg"));
        if (!saved.open(QIODevice::ReadOnly))
            fail("settings.cfg is gone");
        const QByteArray bytes = saved.readAll();
        floor_ns.push_back(elapsed_ns([&] { durable_floor(bytes); }));
    }
    std::printf("reps=%d\nsave_ns=%.0f\nfloor_ns=%.0f\nratio=%.2f\n", reps, median(save_ns),
                median(floor_ns), median(save_ns) / median(floor_ns));
    return 0;
}
