/*
 * Finds the main window's widgets by object name and reads the schedule as it stands on screen.
 * The lookup runs anew on each call to main_form, and shown_schedule edits only its own Schedule
 * value, so an unfinished name reaches the caller without being stored here.
 */
#include "main_form.h"

#include "schedule.h"
#include "schedule_history.h"
#include "widget_state.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimeEdit>

MainForm main_form(QWidget *main)
{
    MainForm form;
    form.box = main->findChild<QComboBox *>(QStringLiteral("comboBox"));
    form.call = main->findChild<QComboBox *>(QStringLiteral("comboBox_2"));
    form.time = main->findChild<QTimeEdit *>(QStringLiteral("timeEdit1"));
    form.on = main->findChild<QCheckBox *>(QStringLiteral("checkBox1"));
    form.name = main->findChild<QLineEdit *>(QStringLiteral("lineEdit1"));
    form.connect_button = main->findChild<QAbstractButton *>(QStringLiteral("ConnectButton"));
    form.read_all = main->findChild<QAbstractButton *>(QStringLiteral("Btn_ReadAll"));
    form.save_all = main->findChild<QAbstractButton *>(QStringLiteral("SaveButton"));
    form.clear_name = main->findChild<QAbstractButton *>(QStringLiteral("Btn_CLR"));
    form.history = main->findChild<ScheduleHistory *>(QStringLiteral("schedule_history"));
    return form;
}

Schedule shown_schedule(const MainForm &form)
{
    Schedule s = current_schedule();
    // A missing combo box counts as index -1, the same as no selection, and the range check then
    // leaves the names as they are.
    const int box = form.box ? form.box->currentIndex() : -1;
    if (form.name && box >= 0 && box < s.names.size())
        s.names[box] = name_in_field(*form.name, s.names[box]);
    return s;
}
