#include "widget.h"
#include "ui_widget.h"

#include "alarm_time.h"
#include "global_vars.h"
#include "message_box.h"
#include "schedule_window.h"
#include "widget_state.h"

#include <QDebug>
#include <QFile>

hid::InterfaceList *PnPhandle = nullptr;
hid::Device *DevHandle = nullptr;
HidCaps Caps;
quint32 pdata = 0;
int datasize = 0;
QVector<QString> drug_name;
QVector<unsigned int> u_time;
QVector<unsigned char> is_used;
QVector<unsigned char> time_set;
int NUM_BOX = 0;
int NUM_BOX_CALL = 0;
int NUM_CALLS = 0;
int idx = 0;
QDateTime dt;
QFont msg_fnt;

static QString key(const char *prefix, int index)
{
    return QLatin1String(prefix) + QString::number(index + 1);
}

static void read_counts(int &boxes, int &calls)
{
    boxes = conf->value(QStringLiteral("NUM_BOX"), QVariant()).toInt();
    calls = conf->value(QStringLiteral("NUM_BOX_CALL"), QVariant()).toInt();
}

static bool counts_fit(int boxes, int calls)
{
    return boxes >= 0 && calls >= 0 && qint64(boxes) * calls <= MAX_SLOTS;
}

// A file that could not be read whole is copied aside before any save
// rewrites it without the lines that were lost.
static void keep_broken_settings()
{
    const QString file = QStringLiteral("settings.cfg");
    const QString copy = file + QStringLiteral(".bak");
    QFile::remove(copy);
    const bool kept = QFile::copy(file, copy);
    result_box(QMessageBox::Warning,
               QStringLiteral("Часть файла settings.cfg не удалось прочитать. ")
                   + (kept ? QStringLiteral("Его копия сохранена как settings.cfg.bak.")
                           : QStringLiteral("Сохранить его копию не удалось.")));
}

bool Widget::settings_usable(QSettings::Status read_status)
{
    msg_fnt.setPointSize(18);
    // Only the settings object that read the file first saw its faults.
    if (read_status == QSettings::NoError)
        read_status = conf->status();
    if (read_status == QSettings::FormatError)
        keep_broken_settings();
    else if (read_status == QSettings::AccessError)
        result_box(QMessageBox::Warning, QStringLiteral("Файл settings.cfg не удаётся прочитать."));

    int boxes, calls;
    read_counts(boxes, calls);
    if (counts_fit(boxes, calls))
        return true;
    result_box(QMessageBox::Warning,
               QStringLiteral("Неверные значения NUM_BOX и NUM_BOX_CALL в файле settings.cfg: "
                              "они не могут быть отрицательными, а их произведение "
                              "(число сигналов) не может быть больше %1.")
                   .arg(MAX_SLOTS));
    return false;
}

Widget::Widget(QWidget *parent)
    : QWidget(parent, Qt::WindowFlags())
    , ui(new Ui::Widget)
{
    ui->setupUi(this);
    msg_fnt.setPointSize(18);

    read_counts(NUM_BOX, NUM_BOX_CALL);
    // qMain refuses such files; a window built anyway must stay in bounds.
    if (!counts_fit(NUM_BOX, NUM_BOX_CALL))
        NUM_BOX = NUM_BOX_CALL = 0;
    NUM_CALLS = NUM_BOX * NUM_BOX_CALL;

    drug_name.fill(QString(), NUM_BOX);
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

    for (int i = 0; i < NUM_CALLS; ++i)
        u_time[i] = u_time[NUM_CALLS];
    set_editor_time(QDateTime::currentDateTime());

    load_schedule();
    add_schedule_commands(this);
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
        time_set[i] = 1;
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

void Widget::conf_set_val()
{
    for (int i = 0; i < NUM_BOX; ++i)
        conf->setValue(key("names/name", i), drug_name[i]);
    for (int i = 0; i < NUM_CALLS; ++i) {
        conf->setValue(key("times/time", i), u_time[i]);
        conf->setValue(key("used/use", i), int(is_used[i]));
    }
    conf->sync();
    // A format error stays from reading; only access errors come from writing.
    if (conf->status() == QSettings::AccessError)
        result_box(QMessageBox::Warning, QStringLiteral("Ошибка записи настроек"));
}

void Widget::prep_gui()
{
    for (int i = 0; i < NUM_CALLS; ++i)
        time_set[i] = is_used[i] = u_time[i] == 0 ? 0 : 1;
    if (select_slot()) {
        ui->checkBox1->setChecked(is_used[idx] != 0);
        show_slot_time();
    }
    load_names();
}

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
