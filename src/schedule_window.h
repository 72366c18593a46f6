#pragma once

// The schedule at a glance beside the main window, and the commands that
// work on the whole schedule: print, check the device, help.

#include <QWidget>

class QLabel;
class QModelIndex;
class QPushButton;
class QTableWidget;

class ScheduleWindow : public QWidget
{
    Q_OBJECT

public:
    // `main_window` is the Widget whose schedule this shows.
    explicit ScheduleWindow(QWidget *main_window);

    // Reads the schedule again and shows it.
    void refresh();

private:
    void keyPressEvent(QKeyEvent *event) override;
    void go_to(const QModelIndex &index);
    void fit_to_table();

    QWidget *main;
    QLabel *warnings;
    QTableWidget *table;
    QPushButton *verify;
};

// The context menu of the main window's background, F1 and F2.
void add_schedule_commands(QWidget *main_window);

void show_schedule_window(QWidget *main_window);
void print_schedule_dialog(QWidget *main_window);
// Reads the device's words into a table of its own and says how they differ
// from the window's; changes nothing.
void verify_device();
void show_help();
