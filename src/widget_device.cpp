#include "ui_widget.h"
#include "widget.h"

#include "alarm_time.h"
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
    const bool found = connect_device();
    if (found) {
        ui->Btn_ReadAll->setEnabled(true);
        ui->SaveButton->setEnabled(true);
        result_box(QMessageBox::Information, tr("Устройство подключено"));
    } else {
        result_box(QMessageBox::Warning, tr("Устройство не найдено"));
    }
}

// The first interface whose path names the device and that opens wins.
bool Widget::connect_device()
{
    bool found = false;
    PnPhandle = hid::list_interfaces();
    if (!PnPhandle)
        qDebug("No PnPhandle");
    for (unsigned i = 0; PnPhandle && !found; ++i) {
        std::string path;
        const hid::Lookup lookup = hid::interface_path(PnPhandle, i, path);
        if (lookup == hid::Lookup::End)
            break;
        // One unreadable interface must not hide the device behind it.
        if (lookup == hid::Lookup::Unreadable)
            continue;
        const QString QDevName = QString::fromStdString(path);
        if (!QDevName.contains(Dev_VID_PID))
            continue;

        // The new attempt replaces the old handle; never leave that one open.
        hid::close_device(DevHandle);
        DevHandle = hid::open_device(path);
        if (!DevHandle) {
            qDebug("Cannot open the device: %s", hid::last_error());
            continue;
        }
        if (hid::feature_report_length(DevHandle, Caps.FeatureReportByteLength))
            datasize = Caps.FeatureReportByteLength - 1;
        found = true;
    }
    hid::free_interfaces(PnPhandle);
    PnPhandle = nullptr;
    return found;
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
    times[NUM_CALLS] = unix_seconds(QDateTime::currentDateTime());
    int result = 1;
    for (int i = 0; i <= NUM_CALLS; ++i) {
        times[i] = first_at_or_after(times[i], times[NUM_CALLS]);
        // A call nobody gave a time goes as off, whatever its switch says.
        const bool has_time = i == NUM_CALLS || time_set.value(i) != 0;
        pdata = flags[i] && has_time ? times[i] : 0;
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
