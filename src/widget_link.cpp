// The device noticed as it comes and goes: the monitor, the connection made
// without a press of Connect, and the state line that says what the device
// is and what it holds.

#include "ui_widget.h"
#include "widget.h"

#include "alarm_time.h"
#include "box_stock.h"
#include "clock.h"
#include "device_id.h"
#include "global_vars.h"
#include "schedule.h"
#include "schedule_window.h"
#include "settings_keys.h"
#include "widget_state.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>

quint32 device_written = 0;
QVector<quint32> device_words;
int device_offset = 0;

// How long a plugged device is tried while its node is not yet ours, and
// how often.
constexpr int RETRY_MS = 2000;
constexpr int RETRY_EVERY_MS = 100;

static qint64 monotonic_ms()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

void Widget::open_device_monitor()
{
    retry_timer = new QTimer(this);
    retry_timer->setSingleShot(true);
    retry_timer->setInterval(RETRY_EVERY_MS);
    connect(retry_timer, &QTimer::timeout, this, &Widget::scan_devices);

    // The clock moves on, and with it the zone's offset.
    state_timer = new QTimer(this);
    state_timer->setObjectName(QStringLiteral("device_state_timer"));
    state_timer->setInterval(60 * 1000);
    connect(state_timer, &QTimer::timeout, this, &Widget::show_device_state);
    state_timer->start();

    monitor = hid::open_monitor(&Widget::monitor_woke, this);
    if (!monitor) {
        qDebug("No device monitor: %s", hid::last_error());
        show_device_state();
        return;
    }
    const int fd = hid::monitor_descriptor(monitor);
    if (fd >= 0) {
        monitor_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(monitor_notifier, &QSocketNotifier::activated, this, [this] {
            // Until the changes are read the descriptor stays readable.
            monitor_notifier->setEnabled(false);
            queue_device_scan();
        });
    }
    retry_until_ms = monotonic_ms() + RETRY_MS;
    scan_devices();
}

// Called by the monitor, perhaps deep inside one of its own calls: the
// changes are read from the event loop, never here.
void Widget::monitor_woke(void *context)
{
    static_cast<Widget *>(context)->queue_device_scan();
}

// However many changes arrive before the event loop turns, one look at the
// interfaces answers them all.
void Widget::queue_device_scan()
{
    if (scan_queued)
        return;
    scan_queued = true;
    QTimer::singleShot(0, this, &Widget::scan_devices);
}

// Events are hints: the interfaces listed now decide. A removal of the open
// path closes it even when the path is back, since a replug leaves the old
// handle dead.
void Widget::scan_devices()
{
    scan_queued = false;
    bool ours_removed = false;
    if (monitor) {
        std::vector<hid::DeviceChange> changes;
        const bool working = hid::read_changes(monitor, changes);
        for (const hid::DeviceChange &change : changes) {
            if (change.change == hid::Change::Removed && change.path == open_path)
                ours_removed = true;
            if (change.change == hid::Change::Added)
                retry_until_ms = monotonic_ms() + RETRY_MS;
        }
        if (!working) {
            qDebug("The device monitor stopped: %s", hid::last_error());
            delete monitor_notifier;
            monitor_notifier = nullptr;
            hid::close_monitor(monitor);
            monitor = nullptr;
        } else if (monitor_notifier) {
            monitor_notifier->setEnabled(true);
        }
    }
    const std::vector<std::string> paths = matching_paths();
    const bool listed = std::find(paths.begin(), paths.end(), open_path) != paths.end();
    if (DevHandle && !open_path.empty() && (ours_removed || !listed))
        drop_device();
    if (!DevHandle) {
        const std::vector<std::string> usable = paths.size() > 1 ? usable_paths(paths) : paths;
        if (usable.size() == 1) {
            if (open_interface(usable.front())) {
                link = Link::Connected;
                ui->Btn_ReadAll->setEnabled(true);
                ui->SaveButton->setEnabled(true);
            } else {
                link = Link::NoAccess;
                open_error = QString::fromLocal8Bit(hid::last_error());
                if (monotonic_ms() < retry_until_ms)
                    retry_timer->start();
            }
        } else if (usable.size() > 1) {
            link = Link::Several;
        } else if (!paths.empty()) {
            // Several there, none of them ours yet.
            link = Link::NoAccess;
            open_error = QString::fromLocal8Bit(hid::last_error());
            if (monotonic_ms() < retry_until_ms)
                retry_timer->start();
        } else if (link != Link::Lost) {
            link = Link::None;
        }
    }
    show_device_state();
}

// Every interface whose path names the device, in the platform's order.
std::vector<std::string> Widget::matching_paths()
{
    std::vector<std::string> paths;
    PnPhandle = hid::list_interfaces();
    if (!PnPhandle)
        qDebug("No PnPhandle");
    for (unsigned i = 0; PnPhandle; ++i) {
        std::string path;
        const hid::Lookup lookup = hid::interface_path(PnPhandle, i, path);
        if (lookup == hid::Lookup::End)
            break;
        // One unreadable interface must not hide the device behind it.
        if (lookup == hid::Lookup::Unreadable)
            continue;
        if (QString::fromStdString(path).contains(Dev_VID_PID))
            paths.push_back(path);
    }
    hid::free_interfaces(PnPhandle);
    PnPhandle = nullptr;
    return paths;
}

// Of several matching interfaces, those that open: a node left behind by a
// device that went, or one that is not the user's, is no device to choose.
// Each is closed again at once.
std::vector<std::string> Widget::usable_paths(const std::vector<std::string> &paths)
{
    std::vector<std::string> usable;
    for (const std::string &path : paths) {
        hid::Device *device = hid::open_device(path);
        if (!device) {
            qDebug("Cannot open the device: %s", hid::last_error());
            continue;
        }
        hid::close_device(device);
        usable.push_back(path);
    }
    return usable;
}

bool Widget::open_interface(const std::string &path)
{
    // The new attempt replaces the old handle; never leave that one open.
    hid::close_device(DevHandle);
    open_path.clear();
    DevHandle = hid::open_device(path);
    if (!DevHandle) {
        qDebug("Cannot open the device: %s", hid::last_error());
        return false;
    }
    if (hid::feature_report_length(DevHandle, Caps.FeatureReportByteLength))
        datasize = Caps.FeatureReportByteLength - 1;
    open_path = path;
    return true;
}

// The device has gone: its handle is of no more use, and the transfers
// wait for it to come back.
void Widget::drop_device()
{
    if (hid::close_device(DevHandle))
        qDebug("Device closed");
    DevHandle = nullptr;
    open_path.clear();
    ui->Btn_ReadAll->setEnabled(false);
    ui->SaveButton->setEnabled(false);
    link = Link::Lost;
    ++devices_lost;
}

// Whether the device went away since `lost_before` was counted, looking at
// the interfaces now: a failed transfer is often the first to know.
bool Widget::lost_during(int lost_before)
{
    if (!monitor)
        return false;
    scan_devices();
    return devices_lost != lost_before;
}

void Widget::load_device_record()
{
    quint32 written = 0;
    QVector<quint32> words;
    int offset = 0;
    device_record_kept = conf->contains(QLatin1String(DEVICE_WORDS_KEY));
    if (stored_device_record(*conf, NUM_CALLS, written, words, offset)) {
        device_written = written;
        device_words = words;
        device_offset = offset;
    } else {
        device_written = 0;
        device_words.clear();
        device_offset = 0;
    }
}

// After a write that went through: when, the words, and the offset then.
void Widget::remember_write()
{
    device_written = u_time[NUM_CALLS];
    device_words = sent_words;
    device_offset = QDateTime::fromSecsSinceEpoch(device_written).offsetFromUtc();
}

namespace {
// What the device holds, as far as the window can tell.
enum class Held { Unknown, Summer, Winter, Written, ReadSame, Differs, WrittenDiffers };
} // namespace

static QString link_line(Widget::Link link, bool full, const QString &error)
{
    using Link = Widget::Link;
    switch (link) {
    case Link::Connected:
        return Widget::tr("Подключено");
    case Link::Several:
        return full ? Widget::tr("Подключено несколько устройств: нажмите «Подключить» и "
                                 "выберите одно")
                    : Widget::tr("Несколько устройств: нажмите «Подключить»");
    case Link::NoAccess:
        //: %1 is the system's reason
        return full ? Widget::tr("Устройство не открывается: %1. Нужен доступ к нему (правило "
                                 "udev); после установки правила переподключите устройство")
                          .arg(error)
                    : Widget::tr("Нет доступа к устройству");
    case Link::Lost:
        return full ? Widget::tr("Устройство отключено") : Widget::tr("Отключено");
    case Link::None:
        break;
    }
    return Widget::tr("Не подключено");
}

// `when` is the date and time of the last write.
static QString held_line(Held held, bool full, const QString &when)
{
    switch (held) {
    case Held::Summer:
        return full ? Widget::tr("Время перешло на летнее: запишите расписание в устройство, "
                                 "иначе сигналы сдвинутся на час")
                    : Widget::tr("Летнее время: запишите снова");
    case Held::Winter:
        return full ? Widget::tr("Время перешло на зимнее: запишите расписание в устройство, "
                                 "иначе сигналы сдвинутся на час")
                    : Widget::tr("Зимнее время: запишите снова");
    case Held::Written:
        //: %1 is a date and time
        return full ? Widget::tr("Записано в устройство %1").arg(when)
                    : Widget::tr("Записано %1").arg(when);
    case Held::ReadSame:
        return full ? Widget::tr("Расписание совпадает с прочитанным из устройства")
                    : Widget::tr("Совпадает с устройством");
    case Held::Differs:
        return full ? Widget::tr("Изменения не записаны в устройство")
                    : Widget::tr("Изменения не записаны");
    case Held::WrittenDiffers:
        //: %1 is a date and time
        return full
            ? Widget::tr("Записано в устройство %1. Изменения не записаны в устройство").arg(when)
            : Widget::tr("Изменения не записаны");
    case Held::Unknown:
        break;
    }
    return full ? Widget::tr("Не записано в устройство") : Widget::tr("Не записано");
}

// `running_out`: a box runs out of pills soon, which the tooltip details.
static QString short_line(Widget::Link link, Held held, const QString &when, bool running_out)
{
    using Link = Widget::Link;
    // These say what to do; the rest waits in the tooltip.
    if (link == Link::Several || link == Link::NoAccess)
        return link_line(link, false, QString());
    //: The state line: the link, then what the device holds, each short
    return Widget::tr("%1 · %2").arg(link_line(link, false, QString()),
                                     running_out
                                         //: The state line, when a box runs out of pills soon
                                         ? Widget::tr("Таблетки заканчиваются")
                                         : held_line(held, false, when));
}

static Held held_now(const QDateTime &now)
{
    if (device_written && now.offsetFromUtc() != device_offset)
        return now.offsetFromUtc() > device_offset ? Held::Summer : Held::Winter;
    if (device_words.isEmpty())
        return Held::Unknown;
    const bool differs
        = !schedule_differences(current_schedule(), device_words, unix_seconds(now)).isEmpty();
    if (!device_written)
        return differs ? Held::Differs : Held::ReadSame;
    return differs ? Held::WrittenDiffers : Held::Written;
}

static QString written_when()
{
    return QDateTime::fromSecsSinceEpoch(device_written)
        .toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

QString Widget::device_state_text() const
{
    //: The state line's tooltip: the link, then what the device holds
    return tr("%1\n%2").arg(link_line(link, true, open_error),
                            held_line(held_now(current_time()), true, written_when()));
}

QStringList Widget::state_line_samples()
{
    const QString when = QStringLiteral("30.12.2026 20:08");
    QStringList lines;
    for (Link link : {Link::None, Link::Connected, Link::Several, Link::NoAccess, Link::Lost}) {
        for (Held held : {Held::Unknown, Held::Summer, Held::Winter, Held::Written, Held::ReadSame,
                          Held::Differs, Held::WrittenDiffers}) {
            for (bool running_out : {false, true}) {
                const QString line = short_line(link, held, when, running_out);
                if (!lines.contains(line))
                    lines << line;
            }
        }
    }
    return lines;
}

// Also where the boxes that run out soon are told at start: no box asks.
void Widget::show_device_state()
{
    const Held held = held_now(current_time());
    const QStringList running_out = current_stock_warnings();
    ui->device_state->setText(short_line(link, held, written_when(), !running_out.isEmpty()));
    // What asks the user to act stands out, as the schedule's warnings do.
    const bool act = link == Link::Several || link == Link::NoAccess || link == Link::Lost
        || held == Held::Summer || held == Held::Winter || held == Held::Differs
        || held == Held::WrittenDiffers || !running_out.isEmpty();
    ui->device_state->setStyleSheet(act ? QStringLiteral("color: #8b1a1a;") : QString());
    const QString full = device_state_text();
    // The schedule window lists the stock among its own warnings.
    ui->device_state->setToolTip(running_out.isEmpty() ? full
                                                       : full + QLatin1Char('\n')
                                         + running_out.join(QLatin1Char('\n')));
    if (auto *window = findChild<ScheduleWindow *>())
        window->show_device_state(full);
}
