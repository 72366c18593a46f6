#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class Widget;
}
QT_END_NAMESPACE

class QCloseEvent;
class QTime;
class ScheduleHistory;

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
    bool connect_device();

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
};

// Reads the device's words into a table of its own and says how they differ
// from the window's; changes nothing.
void verify_device();
