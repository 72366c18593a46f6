#pragma once

// The schedule at a glance beside the main window, where the whole day can
// be typed in, and the commands that work on the whole schedule: fill a
// day, copy it, save.

#include "main_form.h"

#include <QStringList>
#include <QVector>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QModelIndex;
class QPushButton;
class QScrollArea;
class QTableView;
class ScheduleDelegate;
class ScheduleModel;

class ScheduleWindow : public QWidget
{
    Q_OBJECT

public:
    // `main_window` is the Widget whose schedule this shows and edits.
    explicit ScheduleWindow(QWidget *main_window);
    ~ScheduleWindow() override;

    // Reads the schedule again and shows it, measuring every cell.
    void refresh();

    // Saves settings.cfg as Save all does, without the device, and says so
    // in the status line; a failed save says so in a box.
    bool save_file();

    // Opens the cell of `slot` for its time.
    void edit_call(int slot);
    // An entry still open goes in, or is given up when it is refused.
    void finish_or_drop_edit();
    // What the main window's state line says, in full.
    void show_device_state(const QString &text);

private:
    void set_up_table();
    QHBoxLayout *build_buttons();
    void follow_main_form();
    void build_commands();
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool table_key(const QKeyEvent *event);
    void go_to(const QModelIndex &index);
    void set_current(int row, int column);
    void cells_changed(const QModelIndex &top_left, const QModelIndex &bottom_right);
    void show_warnings(int first, int last);
    int warnings_room(int width, int most) const;
    void place_warnings(bool grow_window);
    void fit_to_table();
    int name_column_width() const;
    void fit_name_column();
    QSize wanted_size(int *room_for_warnings = nullptr);
    void resizeEvent(QResizeEvent *event) override;
    void show_status(const QString &text);
    void show_restored();
    void show_refusal(const QString &text);
    void drop_refusal();
    void show_table_menu(const QPoint &pos);

    // Editing, in schedule_editing.cpp.
    void hook_up_editing();
    void step(int direction);
    void fill_day();
    void copy_to_all();
    void refill();
    void edited(const QModelIndex &top_left, const QModelIndex &bottom_right);
    void show_in_main();

    QWidget *main;
    const MainForm form;
    ScheduleModel *model;
    QLabel *warnings;
    // Below the table, so that warnings never move its rows.
    QScrollArea *warnings_area;
    QTableView *table;
    ScheduleDelegate *delegate;
    QLabel *status;
    QLabel *device_state;
    QPushButton *verify;
    // The box whose name cell shows the main window's name field.
    int named_box = -1;
    // Set while this window puts its own change into the main window,
    // which the table already shows.
    bool showing_in_main = false;
    // The main window changed the schedule while this one was hidden.
    bool stale = false;
    // Per box, the warnings about its calls as last read.
    QVector<QStringList> box_call_warnings;
    // Set while refresh() reloads the model, which it then measures whole.
    bool measuring_all = false;
    // The warnings changed while the window was hidden.
    bool refit_on_show = false;
    // Why the entry still open was refused, while the status line says so.
    QString refusal_shown;
};

void show_schedule_window(QWidget *main_window);
