#pragma once

// The main window's widgets that the schedule window and the commands read
// and drive, looked up by name in one place.

#include <QPointer>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTimeEdit;
class QWidget;
class ScheduleHistory;
struct Schedule;

// Null where the window has no such widget.
struct MainForm
{
    QComboBox *box = nullptr;
    QComboBox *call = nullptr;
    QTimeEdit *time = nullptr;
    QCheckBox *on = nullptr;
    QLineEdit *name = nullptr;
    QAbstractButton *connect_button = nullptr;
    QAbstractButton *read_all = nullptr;
    QAbstractButton *save_all = nullptr;
    QAbstractButton *clear_name = nullptr;
    // The steps that undo and redo take, one history for both windows.
    QPointer<ScheduleHistory> history;
};

MainForm main_form(QWidget *main);

// The schedule as the user sees it in the main window: the name in the field
// is the selected box's, as Save all would store it, even before editing
// finishes.
Schedule shown_schedule(const MainForm &form);
