#pragma once

#include <QVector>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class Widget;
}
QT_END_NAMESPACE

#include <string>
#include <vector>

class QCloseEvent;
class QSocketNotifier;
class QTime;
class QTimer;
class ScheduleHistory;

namespace hid {
struct Monitor;
}

class Widget : public QWidget
{
    Q_OBJECT

public:
    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

    // Saves settings.cfg as Save all does, the name being typed included,
    // without the device; false when it failed, which the user has been told.
    bool save_file();

    // Undo and redo one step of the schedule, in either window; the name
    // being typed in the field goes in first.
    void undo();
    void redo();

    // The device link and what the device holds, in full: the state line's
    // tooltip and the schedule window's line.
    QString device_state_text() const;
    // Every text the state line can show, for a check that each fits.
    static QStringList state_line_samples();

    enum class Link { None, Connected, Several, NoAccess, Lost };

private slots:
    void on_ConnectButton_clicked();
    void on_Btn_ReadAll_clicked();
    void on_SaveButton_clicked();
    void on_Btn_CLR_clicked();
    void on_comboBox_currentIndexChanged(int index);
    void on_comboBox_2_currentIndexChanged(int index);
    void on_timeEdit1_timeChanged(const QTime &time);
    void on_lineEdit1_editingFinished();
    void on_checkBox1_clicked();

private:
    void closeEvent(QCloseEvent *event) override;
    // `e` is a transfer's result; `t` is 1 after a write, 0 after a read.
    void show_message(int e, char t);
    bool conf_set_val();
    void prep_gui();
    // The transfers return non-zero on success, 0 on failure: when any of
    // their requests failed or none could be made.
    int data_transfer();
    int data_read();

    bool save_schedule();
    bool unseen_times_settled();
    void hook_up_history();
    void update_history_actions();
    void show_restored();
    void store_typed_name();
    bool select_slot();
    void show_slot_time();
    void set_editor_time(const QDateTime &when);
    void load_schedule();
    void load_names();
    enum class Search { Found, NotFound, Cancelled };
    Search connect_device();

    // The device noticed as it comes and goes.
    void open_device_monitor();
    static void monitor_woke(void *context);
    void queue_device_scan();
    void scan_devices();
    std::vector<std::string> matching_paths();
    std::vector<std::string> usable_paths(const std::vector<std::string> &paths);
    bool open_interface(const std::string &path);
    void drop_device();
    bool lost_during(int lost_before);
    // What the device holds, and the state line that says it.
    void load_device_record();
    void remember_write();
    void show_device_state();

    Ui::Widget *ui;
    // A time the program puts into the editor is stored as it is; one the
    // user types is taken as the next dose at that time of day.
    bool program_sets_time = false;
    // A settings file that was there at the start, or that a save made, is
    // not made again once it has gone (a folder moved, a stick pulled).
    bool settings_expected = false;
    ScheduleHistory *history = nullptr;
    // Set by the clear button until the name's editing finishes.
    bool clearing_name = false;

    // Null where the platform cannot watch its devices: then only Connect
    // connects, as always.
    hid::Monitor *monitor = nullptr;
    QSocketNotifier *monitor_notifier = nullptr;
    bool scan_queued = false;
    // The path of the open device; empty while none is open.
    std::string open_path;
    Link link = Link::None;
    QString open_error;
    // A node is not yet open to the user while the rules run: a plug is
    // retried for a while.
    QTimer *retry_timer = nullptr;
    qint64 retry_until_ms = 0;
    int devices_lost = 0;
    // settings.cfg has keys for what the device holds, to be kept up to date.
    bool device_record_kept = false;
    // The slot words the last write sent, the clock word not among them.
    QVector<unsigned int> sent_words;
    QTimer *state_timer = nullptr;
};

// Reads the device's words into a table of its own and says how they differ
// from the window's; changes nothing.
void verify_device();
