#include "ui_widget.h"
#include "widget.h"

#include "message_box.h"
#include "schedule_history.h"
#include "schedule_window.h"
#include "widget_state.h"

#include <QCloseEvent>

// A transfer that the device's going cut short says so; the first line is
// the failure's own.
static QString cut_text()
{
    return Widget::tr("Ошибка передачи данных\n"
                      "Устройство отключено во время передачи: расписание в окне осталось "
                      "прежним. Подключите устройство и повторите.");
}

void Widget::on_Btn_ReadAll_clicked()
{
    const int lost_before = devices_lost;
    const int err = data_read();
    if (err) {
        prep_gui();
        device_words = read_words;
        show_device_state();
    }
    if (!err && lost_during(lost_before))
        result_box(QMessageBox::Warning, cut_text());
    else
        show_message(err, 0);
}

void Widget::on_SaveButton_clicked()
{
    if (unseen_times_settled())
        save_schedule();
}

// What Save all and a confirmed close both do; false when the settings
// could not be saved, which the user has been told.
bool Widget::save_schedule()
{
    // A name still being typed has not finished editing yet.
    store_typed_name();
    const int lost_before = devices_lost;
    const QVector<unsigned int> times_before = u_time;
    const int errw = data_transfer();
    if (errw) {
        remember_write();
    } else {
        // Some words may have gone through: what the device holds is not known.
        device_written = 0;
        device_words.clear();
        device_offset = 0;
    }
    if (errw) {
        show_device_state();
        show_message(errw, 1);
    } else if (lost_during(lost_before)) {
        // The device holds part of a write at best: the window keeps the
        // times it had, not the ones the write moved on.
        for (int i = 0; i < NUM_CALLS; ++i)
            u_time[i] = times_before[i];
        show_restored();
        if (auto *window = findChild<ScheduleWindow *>())
            window->refresh();
        show_device_state();
        result_box(QMessageBox::Warning, cut_text());
    } else {
        show_device_state();
        show_message(errw, 1);
    }
    return conf_set_val();
}

bool Widget::save_file()
{
    if (!unseen_times_settled())
        return false;
    store_typed_name();
    return conf_set_val();
}

// A call switched on without a time anybody saw (a hand-edited file) would
// go to the device and into the file with the minute the window filled in:
// the user sets its time or switches it off first. False when the save
// must not go on.
bool Widget::unseen_times_settled()
{
    QVector<int> unseen;
    for (int i = 0; i < NUM_CALLS; ++i) {
        if (is_used[i] && !time_set[i])
            unseen << i;
    }
    if (unseen.isEmpty())
        return true;
    constexpr int LISTED = 5;
    QStringList calls;
    for (int i = 0; i < unseen.size() && i < LISTED; ++i)
        //: One of a list of calls: box %1, call %2.
        calls << tr("ячейка %1, сигнал %2")
                     .arg(unseen[i] / NUM_BOX_CALL + 1)
                     .arg(unseen[i] % NUM_BOX_CALL + 1);
    QString list = calls.join(QStringLiteral("; "));
    if (unseen.size() > LISTED)
        //: The end of a list of calls; %1 is the list so far, %2 how many more.
        list = tr("%1 и ещё %2").arg(list).arg(unseen.size() - LISTED);
    enum { SET_TIME, SWITCH_OFF, CANCEL };
    const int choice = choice_box(
        //: %1 is how many calls, %2 their list.
        tr("Включены сигналы без времени (%1): %2.\n"
           "Никто не задал им время, и такими их нельзя записать ни в устройство, ни в "
           "settings.cfg.")
            .arg(unseen.size())
            .arg(list),
        {tr("Задать время"), tr("Выключить их"), tr("Отмена")}, CANCEL, QMessageBox::Warning);
    if (choice == SET_TIME) {
        show_schedule_window(this);
        if (auto *window = findChild<ScheduleWindow *>())
            window->edit_call(unseen.first());
        return false;
    }
    if (choice != SWITCH_OFF)
        return false;
    for (int i : unseen)
        is_used[i] = 0;
    //: An undo step: the calls without a time switched off before a save.
    history->record(tr("выключение сигналов без времени"));
    show_restored();
    if (auto *window = findChild<ScheduleWindow *>())
        window->refresh();
    return true;
}

void Widget::show_message(int e, char t)
{
    if (e)
        result_box(QMessageBox::Information, t ? tr("Данные сохранены") : tr("Данные получены"));
    else
        result_box(QMessageBox::Warning, tr("Ошибка передачи данных"));
}

void Widget::closeEvent(QCloseEvent *event)
{
    if (!question_box(tr("Закрыть программу?")) || !unseen_times_settled()) {
        event->ignore();
        return;
    }
    // Settings that could not be saved stay in the window, unless the user
    // gives them up; meanwhile the disk can be freed or the folder put back.
    if (!save_schedule()
        && !question_box(tr("Настройки не сохранены. Закрыть программу без сохранения?"),
                         QMessageBox::Warning, true)) {
        event->ignore();
        return;
    }
    event->accept();
}
