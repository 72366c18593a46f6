#include "widget.h"
#include "ui_widget.h"

#include "alarm_time.h"
#include "clock.h"
#include "global_vars.h"
#include "input_guards.h"
#include "message_box.h"
#include "schedule_history.h"
#include "settings_file.h"
#include "settings_keys.h"
#include "widget_menu.h"
#include "widget_state.h"

#include <QDebug>
#include <QFileInfo>
#include <QSocketNotifier>

hid::InterfaceList *PnPhandle = nullptr;
hid::Device *DevHandle = nullptr;
HidCaps Caps;
quint32 pdata = 0;
int datasize = 0;
QVector<QString> drug_name;
QVector<unsigned int> u_time;
QVector<unsigned char> is_used;
QVector<unsigned int> read_words;
QVector<unsigned char> time_set;
QVector<BoxStock> box_stock;
QVector<QVector<QTime>> saved_calls;
int warn_days = DEFAULT_WARN_DAYS;
QString warn_days_unread;
int NUM_BOX = 0;
int NUM_BOX_CALL = 0;
int NUM_CALLS = 0;
int idx = 0;
QDateTime dt;

Widget::Widget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::Widget)
{
    ui->setupUi(this);
    set_up_message_font();
    wheel_only_when_focused(ui->comboBox);
    wheel_only_when_focused(ui->comboBox_2);
    wheel_only_when_focused(ui->timeEdit1);
    hours_first(ui->timeEdit1);

    // qMain refuses a file whose counts do not fit; a window built anyway
    // gets none.
    read_counts(*conf, NUM_BOX, NUM_BOX_CALL);
    NUM_CALLS = NUM_BOX * NUM_BOX_CALL;

    drug_name.fill(QString(), NUM_BOX);
    box_stock.fill(BoxStock(), NUM_BOX);
    u_time.fill(0, NUM_CALLS + 1);
    is_used.fill(0, NUM_CALLS + 1);
    time_set.fill(0, NUM_CALLS);
    u_time[NUM_CALLS] = unix_seconds(QDateTime::currentDateTime());
    is_used[NUM_CALLS] = 1;

    for (int i = 0; i < NUM_BOX; ++i)
        ui->comboBox->addItem(QString::number(i + 1));
    ui->comboBox->setCurrentIndex(0);
    for (int i = 0; i < NUM_BOX_CALL; ++i)
        ui->comboBox_2->addItem(QString::number(i + 1));
    ui->comboBox_2->setCurrentIndex(0);

    // Slots not yet set start at this minute, as if the user had set them.
    const QDateTime start = whole_minute(QDateTime::currentDateTime());
    for (int i = 0; i < NUM_CALLS; ++i)
        u_time[i] = unix_seconds(start);
    set_editor_time(start);

    load_schedule();
    load_device_record();
    hook_up_history();
    add_schedule_commands(this, *conf);
    settings_expected = QFileInfo::exists(conf->fileName());
    // Every step, undo and save may bring the window nearer the device or
    // take it away.
    connect(history, &ScheduleHistory::steps_changed, this, &Widget::show_device_state);
    open_device_monitor();
}

Widget::~Widget()
{
    // The fields emit their last signals while they are destroyed, when
    // this window is no longer one: the history follows none of them.
    delete history;
    history = nullptr;
    delete monitor_notifier;
    hid::close_monitor(monitor);
    if (hid::close_device(DevHandle))
        qDebug("Device closed");
    DevHandle = nullptr;
    delete ui;
}

// What the last save left in settings.cfg, so that a save or a close before
// any read from the device does not wipe the names or the device's alarms.
void Widget::load_schedule()
{
    load_names();
    QVector<bool> stored(NUM_CALLS);
    for (int i = 0; i < NUM_CALLS; ++i) {
        bool on = false;
        quint32 time = 0;
        const bool has_time = stored_slot(*conf, i, time, on);
        is_used[i] = on ? 1 : 0;
        if (!has_time)
            continue;
        stored[i] = true;
        time_set[i] = 1;
        u_time[i] = time;
    }
    const QDateTime now = current_time();
    QVector<BoxStock> stock;
    stock.reserve(NUM_BOX);
    for (int b = 0; b < NUM_BOX; ++b)
        stock << stored_stock(*conf, b, now);
    box_stock = stock;
    warn_days = stored_warn_days(*conf, warn_days_unread);
    saved_calls = current_calls_on();
    if (select_slot()) {
        if (stored[idx])
            show_slot_time();
        ui->checkBox1->setChecked(is_used[idx] != 0);
    }
}

// Every box's name from the file, and the selected box's into the field.
void Widget::load_names()
{
    conf->sync(); // the file as it is now, the last save included
    for (int i = 0; i < NUM_BOX; ++i)
        drug_name[i] = stored_name(*conf, i);
    if (ui->comboBox->currentIndex() >= 0)
        ui->lineEdit1->setText(drug_name[ui->comboBox->currentIndex()]);
}

// A box whose calls differ from the last save's is counted afresh as of
// now, by the calls it had: the doses to come go by the new ones.
static QVector<BoxStock> stock_to_save(const QVector<QVector<QTime>> &calls)
{
    QVector<BoxStock> stock = box_stock;
    const QDateTime now = current_time();
    for (int b = 0; b < stock.size(); ++b) {
        if (!stock[b].counts() || calls.value(b) == saved_calls.value(b))
            continue;
        stock[b].count.pills = box_left(stock[b], saved_calls.value(b), now).pills;
        stock[b].count.counted = now.toSecsSinceEpoch();
    }
    return stock;
}

// A value the file holds but could not be read stays as it is; the keys of
// a box whose count the user gave up go.
static void append_stock(SettingsValues &values, int box, const BoxStock &stock)
{
    if (!stock.kept) {
        if (stock.dropped) {
            values.append({stock_pills_key(box), QVariant()});
            values.append({stock_counted_key(box), QVariant()});
        }
        return;
    }
    if (stock.unread_pills.isEmpty())
        values.append({stock_pills_key(box), stock.count.pills});
    if (stock.unread_counted.isEmpty())
        values.append({stock_counted_key(box), stock.count.counted});
    if (stock.unread_dose.isEmpty())
        values.append({stock_dose_key(box), stock.count.dose});
}

bool Widget::conf_set_val()
{
    SettingsValues values;
    for (int i = 0; i < NUM_BOX; ++i)
        values.append({name_key(i), drug_name[i]});
    for (int i = 0; i < NUM_CALLS; ++i) {
        // A call never given a time keeps none: 0, not the minute the
        // window filled in.
        values.append({time_key(i), time_set[i] ? u_time[i] : 0u});
        values.append({use_key(i), int(is_used[i])});
    }
    // A record no longer known is written empty, so that the file does not
    // keep one the device has lost.
    if (!device_words.isEmpty() || device_record_kept) {
        values.append({QLatin1String(DEVICE_WORDS_KEY), device_words_text(device_words)});
        values.append({QLatin1String(DEVICE_WRITTEN_KEY), device_written});
        values.append({QLatin1String(DEVICE_OFFSET_KEY), device_offset});
        device_record_kept = true;
    }
    const QVector<QVector<QTime>> calls = current_calls_on();
    const QVector<BoxStock> stock = stock_to_save(calls);
    for (int b = 0; b < stock.size(); ++b)
        append_stock(values, b, stock[b]);
    QString why;
    if (save_settings(*conf, values, settings_expected, why)) {
        settings_expected = QFileInfo::exists(conf->fileName());
        history->replace_stock(box_stock, stock);
        box_stock = stock;
        saved_calls = calls;
        history->mark_saved();
        return true;
    }
    result_box(QMessageBox::Warning, save_failed_text(*conf, why));
    return false;
}

// A device sends 0 for a slot that is off, so a 0 switches the slot off
// but keeps the time it had; a blank device must not wipe the schedule.
void Widget::prep_gui()
{
    for (int i = 0; i < NUM_CALLS; ++i) {
        is_used[i] = read_words[i] == 0 ? 0 : 1;
        if (read_words[i] != 0) {
            u_time[i] = read_words[i];
            time_set[i] = 1;
        }
    }
    if (select_slot()) {
        ui->checkBox1->setChecked(is_used[idx] != 0);
        show_slot_time();
    }
    load_names();
}
