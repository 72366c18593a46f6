// Linked into both start-up subjects: when the first top-level window has
// been exposed and painted, prints the monotonic clock and the peak resident
// memory, then ends the process. The starter subtracts its own clock reading
// taken just before it spawned the process, so exec and dynamic linking count.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// steady_clock is CLOCK_MONOTONIC here: one clock for both processes.
long long monotonic_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long status_kb(const char *field)
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            kb = std::strtol(line + n + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(f);
    return kb;
}

void report(const QString &window)
{
    const long long shown = monotonic_ns();
    std::printf("shown_ns=%lld\nhwm_kb=%ld\nrss_kb=%ld\nwindow=%s\n", shown, status_kb("VmHWM"),
                status_kb("VmRSS"), qPrintable(window));
    std::fflush(stdout);
    // No clean shutdown: the program's close asks for confirmation.
    _exit(0);
}

class FirstFrame : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!seen && event->type() == QEvent::Expose && watched->isWindowType()) {
            auto *window = static_cast<QWindow *>(watched);
            if (window->isTopLevel()) {
                seen = true;
                const QString name = window->objectName();
                // Queued, so that the expose handler paints the window first.
                QTimer::singleShot(0, [name] { report(name); });
            }
        }
        return false;
    }

private:
    bool seen = false;
};

void install_probe()
{
    QCoreApplication::instance()->installEventFilter(new FirstFrame(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install_probe)
