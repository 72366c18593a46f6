#include "ui_widget.h"
#include "widget.h"

#include "alarm_time.h"
#include "device_words.h"
#include "global_vars.h"
#include "message_box.h"
#include "widget_state.h"

#include <QDebug>

void Widget::on_ConnectButton_clicked()
{
    const bool found = connect_device();
    if (found) {
        ui->Btn_ReadAll->setEnabled(true);
        ui->SaveButton->setEnabled(true);
        result_box(QMessageBox::Information, QStringLiteral("Устройство подключено"));
    } else {
        result_box(QMessageBox::Warning, QStringLiteral("Устройство не найдено"));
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
        pdata = flags[i] ? times[i] : 0;
        unsigned char report[REPORT_BYTES];
        pack_word(pdata, report);
        if (!hid::set_feature(DevHandle, report, REPORT_BYTES))
            result = 0;
    }
    return result;
}

// The words are kept only when the whole read went through.
int Widget::data_read()
{
    if (datasize != WORD_BYTES || NUM_CALLS == 0)
        return 0;
    QVector<unsigned int> words;
    const int result = read_slot_words(DevHandle, NUM_CALLS, words);
    if (result)
        read_words = words;
    return result;
}
