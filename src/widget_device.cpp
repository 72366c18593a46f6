#include "ui_widget.h"
#include "widget.h"

#include "alarm_time.h"
#include "clock.h"
#include "device_id.h"
#include "device_words.h"
#include "message_box.h"
#include "schedule.h"
#include "widget_state.h"

#include <QDebug>

const QString Dev_VID_PID = QStringLiteral("vid_16c0&pid_05df");

// A long list of differences would not fit a box on the screen.
constexpr int MAX_LISTED_DIFFERENCES = 20;

void Widget::on_ConnectButton_clicked()
{
    const Search search = connect_device();
    if (search == Search::Cancelled)
        return;
    if (search == Search::Found) {
        link = Link::Connected;
        ui->Btn_ReadAll->setEnabled(true);
        ui->SaveButton->setEnabled(true);
        show_device_state();
        result_box(QMessageBox::Information, tr("Устройство подключено"));
    } else {
        if (!DevHandle && link == Link::Connected)
            link = Link::None;
        show_device_state();
        result_box(QMessageBox::Warning, tr("Устройство не найдено"));
    }
}

// Where the device is plugged, as the user can tell two apart: the hidraw
// node on Linux, the instance part of the device path on Windows.
static QString device_place(const std::string &path)
{
    const QString text = QString::fromStdString(path);
    const QStringList parts = text.split(QLatin1Char('#'));
    if (text.startsWith(QLatin1Char('/')))
        return parts.first();
    // \\?\hid#vid_16c0&pid_05df#7&1f2e3d4c&0&0000#{...}
    return parts.size() >= 3 ? parts.at(2) : text;
}

// With one device, the first interface whose path names it and that opens
// wins; with several that open, the user says which.
Widget::Search Widget::connect_device()
{
    std::vector<std::string> paths = matching_paths();
    if (paths.size() > 1)
        paths = usable_paths(paths);
    if (paths.size() > 1) {
        QStringList places;
        for (const std::string &path : paths)
            places << device_place(path);
        const int cancel = int(places.size());
        const int choice
            = choice_box(tr("Подключено несколько устройств. Какое из них подключить?"),
                         places << tr("Отмена"), cancel);
        if (choice < 0 || choice >= cancel)
            return Search::Cancelled;
        paths = {paths[size_t(choice)]};
    }
    for (const std::string &path : paths) {
        if (open_interface(path))
            return Search::Found;
    }
    return Search::NotFound;
}

// Every slot word, then the clock. Every request is made even after a
// failure, so that the device's count of words stays in step; the write
// succeeds only if all of them went through.
int Widget::data_transfer()
{
    if (datasize != WORD_BYTES)
        return 0;
    unsigned int *times = u_time.data();
    const unsigned char *flags = is_used.constData();
    times[NUM_CALLS] = unix_seconds(current_time());
    sent_words.clear();
    int result = 1;
    for (int i = 0; i <= NUM_CALLS; ++i) {
        times[i] = first_at_or_after(times[i], times[NUM_CALLS]);
        // A call nobody gave a time goes as off, whatever its switch says.
        const bool has_time = i == NUM_CALLS || time_set.value(i) != 0;
        pdata = flags[i] && has_time ? times[i] : 0;
        if (i < NUM_CALLS)
            sent_words << pdata;
        unsigned char report[REPORT_BYTES];
        pack_word(pdata, report);
        if (!hid::set_feature(DevHandle, report, REPORT_BYTES))
            result = 0;
    }
    return result;
}

// The words are kept only when the whole read went through; pdata holds
// the last word received, whatever the result.
int Widget::data_read()
{
    if (datasize != WORD_BYTES || NUM_CALLS == 0)
        return 0;
    bool ok = false;
    const QVector<quint32> words = read_slot_words(DevHandle, NUM_CALLS, ok);
    pdata = words.last();
    if (ok)
        read_words = words;
    return ok ? 1 : 0;
}

static QString differences_text(QStringList differences)
{
    const int more = differences.size() - MAX_LISTED_DIFFERENCES;
    if (more > 0) {
        differences = differences.mid(0, MAX_LISTED_DIFFERENCES);
        //: The last line of a list of differences; %1 is how many more there are
        differences << Widget::tr("…и ещё %1.").arg(more);
    }
    //: %1 is the list of differences, one a line
    return Widget::tr("Расписание в устройстве отличается от окна:\n%1")
        .arg(differences.join(QLatin1Char('\n')));
}

void verify_device()
{
    bool ok = false;
    const QVector<quint32> words = DevHandle && datasize == WORD_BYTES
        ? read_slot_words(DevHandle, NUM_CALLS, ok)
        : QVector<quint32>();
    if (!ok) {
        result_box(QMessageBox::Warning, Widget::tr("Ошибка передачи данных"));
        return;
    }
    const quint32 now = quint32(QDateTime::currentSecsSinceEpoch());
    const QStringList differences = schedule_differences(current_schedule(), words, now);
    if (differences.isEmpty())
        result_box(QMessageBox::Information,
                   Widget::tr("Устройство хранит в точности расписание окна."));
    else
        result_box(QMessageBox::Warning, differences_text(differences));
}
