#include "widget.h"
#include "ui_widget.h"

#include "alarm_time.h"
#include "global_vars.h"
#include "message_box.h"
#include "settings_counts.h"
#include "settings_file.h"
#include "widget_state.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

hid::InterfaceList *PnPhandle = nullptr;
hid::Device *DevHandle = nullptr;
HidCaps Caps;
quint32 pdata = 0;
int datasize = 0;
QVector<QString> drug_name;
QVector<unsigned int> u_time;
QVector<unsigned char> is_used;
int NUM_BOX = 0;
int NUM_BOX_CALL = 0;
int NUM_CALLS = 0;
int idx = 0;
QDateTime dt;

static QString key(const char *prefix, int index)
{
    return QLatin1String(prefix) + QString::number(index + 1);
}

Widget::Widget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::Widget)
{
    ui->setupUi(this);
    set_up_message_font();

    read_counts(*conf, NUM_BOX, NUM_BOX_CALL);
    // qMain refuses such files; a window built anyway must stay in bounds.
    if (!counts_fit(NUM_BOX, NUM_BOX_CALL))
        NUM_BOX = NUM_BOX_CALL = 0;
    NUM_CALLS = NUM_BOX * NUM_BOX_CALL;

    drug_name.fill(QString(), NUM_BOX);
    u_time.fill(0, NUM_CALLS + 1);
    is_used.fill(0, NUM_CALLS + 1);
    u_time[NUM_CALLS] = unix_seconds(QDateTime::currentDateTime());
    is_used[NUM_CALLS] = 1;

    for (int i = 0; i < NUM_BOX; ++i)
        ui->comboBox->addItem(QString::number(i + 1));
    ui->comboBox->setCurrentIndex(0);
    for (int i = 0; i < NUM_BOX_CALL; ++i)
        ui->comboBox_2->addItem(QString::number(i + 1));
    ui->comboBox_2->setCurrentIndex(0);

    for (int i = 0; i < NUM_CALLS; ++i)
        u_time[i] = u_time[NUM_CALLS];
    set_editor_time(QDateTime::currentDateTime());

    load_schedule();
    settings_expected = QFileInfo::exists(conf->fileName());
}

Widget::~Widget()
{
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
        bool ok = false;
        const uint time = conf->value(key("times/time", i), QVariant()).toUInt(&ok);
        if (!ok)
            continue;
        stored[i] = true;
        u_time[i] = time;
        is_used[i] = conf->value(key("used/use", i), QVariant()).toInt() == 1 ? 1 : 0;
    }
    if (select_slot()) {
        if (stored[idx])
            show_slot_time();
        ui->checkBox1->setChecked(is_used[idx] != 0);
    }
}

// Every box's name from the file, and the selected box's into the field.
void Widget::load_names()
{
    for (int i = 0; i < NUM_BOX; ++i)
        drug_name[i] = conf->value(key("names/name", i), QVariant()).toString();
    if (ui->comboBox->currentIndex() >= 0)
        ui->lineEdit1->setText(drug_name[ui->comboBox->currentIndex()]);
}

bool Widget::conf_set_val()
{
    SettingsValues values;
    for (int i = 0; i < NUM_BOX; ++i)
        values.append({key("names/name", i), drug_name[i]});
    for (int i = 0; i < NUM_CALLS; ++i) {
        values.append({key("times/time", i), u_time[i]});
        values.append({key("used/use", i), int(is_used[i])});
    }
    QString why;
    if (save_settings(*conf, values, settings_expected, why)) {
        settings_expected = QFileInfo::exists(conf->fileName());
        return true;
    }
    result_box(QMessageBox::Warning,
               QStringLiteral("Ошибка записи настроек\n%1: %2")
                   .arg(QDir::toNativeSeparators(conf->fileName()), why));
    return false;
}

void Widget::prep_gui()
{
    for (int i = 0; i < NUM_CALLS; ++i)
        is_used[i] = u_time[i] == 0 ? 0 : 1;
    if (select_slot()) {
        ui->checkBox1->setChecked(is_used[idx] != 0);
        show_slot_time();
    }
    load_names();
}
