#pragma once

// The schedule at a glance beside the main window, where the whole day can
// be typed in, and the commands that work on the whole schedule: fill a
// day, copy it, save.

#include "main_form.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QModelIndex;
class QPushButton;
class QTableWidget;
class ScheduleDelegate;
struct Schedule;

class ScheduleWindow : public QWidget
{
    Q_OBJECT

public:
    // `main_window` is the Widget whose schedule this shows and edits.
    explicit ScheduleWindow(QWidget *main_window);
    ~ScheduleWindow() override;

    // Reads the schedule again and shows it.
    void refresh();

    // Saves settings.cfg as Save all does, without the device, and says so
    // in the status line; a failed save says so in a box.
    bool save_file();

private:
    void set_up_table();
    QHBoxLayout *build_buttons();
    void follow_main_form();
    void build_commands();
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool table_key(const QKeyEvent *event);
    void go_to(const QModelIndex &index);
    void show_box(const Schedule &schedule, int box);
    void show_call(const Schedule &schedule, int box, int call);
    void fit_to_table();
    QSize wanted_size();
    void show_status(const QString &text);

    // Editing, in schedule_editing.cpp.
    void hook_up_editing();
    int slot_at(const QModelIndex &index) const;
    QString refusal(const QModelIndex &index, const QString &text) const;
    void store_entry(const QModelIndex &index, const QString &text);
    void step(int direction);
    void switch_call(int slot, bool on);
    void fill_day();
    void copy_to_all();
    void show_in_main();
    void edited();

    QWidget *main;
    const MainForm form;
    QLabel *warnings;
    QTableWidget *table;
    ScheduleDelegate *delegate;
    QLabel *status;
    QPushButton *verify;
};

void show_schedule_window(QWidget *main_window);
