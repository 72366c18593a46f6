// What the schedule window changes: the same state as the main window's
// editor, shown at once in both windows.

#include "alarm_time.h"
#include "day_dialog.h"
#include "message_box.h"
#include "schedule_delegate.h"
#include "schedule_window.h"
#include "time_entry.h"
#include "widget_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimeEdit>

// What the cells' editors ask of the window.
void ScheduleWindow::hook_up_editing()
{
    delegate->refusal
        = [this](const QModelIndex &index, const QString &text) { return refusal(index, text); };
    delegate->store
        = [this](const QModelIndex &index, const QString &text) { store_entry(index, text); };
    delegate->refused = [this](const QString &why) { show_status(why); };
    delegate->step = [this](int direction) { step(direction); };
}

// The table goes after this window's own part, and an entry still open
// would then be stored into a window half gone: it is dropped instead.
ScheduleWindow::~ScheduleWindow()
{
    delegate->refusal = nullptr;
    delegate->store = nullptr;
    delegate->refused = nullptr;
    delegate->step = nullptr;
}

// The slot of a call cell; -1 for the number and the name.
int ScheduleWindow::slot_at(const QModelIndex &index) const
{
    const int call = index.column() - FIRST_CALL_COLUMN;
    if (!index.isValid() || call < 0 || call >= NUM_BOX_CALL || index.row() >= NUM_BOX)
        return -1;
    return index.row() * NUM_BOX_CALL + call;
}

QString ScheduleWindow::refusal(const QModelIndex &index, const QString &text) const
{
    if (slot_at(index) < 0 || time_entry_minutes(text.toStdString()) >= 0)
        return QString();
    return QStringLiteral("«%1» — не время суток. Пишите 8, 14, 930, 0800 или 9:30; Esc — "
                          "оставить как было.")
        .arg(text);
}

// As the main window takes a typed time: the next dose at that time of day,
// to the minute, switched on.
static void set_call_time(int slot, int minutes)
{
    const QTime time(minutes / 60, minutes % 60);
    u_time[slot] = unix_seconds(next_occurrence(time, QDateTime::currentDateTime()));
    time_set[slot] = 1;
    is_used[slot] = 1;
}

void ScheduleWindow::store_entry(const QModelIndex &index, const QString &text)
{
    const int slot = slot_at(index);
    if (slot >= 0) {
        set_call_time(slot, time_entry_minutes(text.toStdString()));
    } else if (index.column() == NAME_COLUMN && index.row() < NUM_BOX) {
        drug_name[index.row()] = text;
        if (form.box->currentIndex() == index.row())
            form.name->setText(text);
    }
    edited();
}

// Tab's order: name, call 1 … call N, then the next box's name.
void ScheduleWindow::step(int direction)
{
    const int last = table->columnCount() - 1;
    int row = qMax(0, table->currentRow());
    int column = table->currentColumn();
    // From the box number, or from no cell, forward is this box's name.
    if (column < NAME_COLUMN)
        column = direction > 0 ? NAME_COLUMN - 1 : NAME_COLUMN;
    column += direction;
    if (column > last) {
        column = NAME_COLUMN;
        ++row;
    } else if (column < NAME_COLUMN) {
        column = last;
        --row;
    }
    if (row >= 0 && row < table->rowCount())
        table->setCurrentCell(row, column);
}

void ScheduleWindow::switch_call(int slot, bool on)
{
    is_used[slot] = on ? 1 : 0;
    edited();
}

// After every change: the table, its warnings and the main window's slot.
void ScheduleWindow::edited()
{
    show_status(QString());
    refresh();
    show_in_main();
}

// The slot selected in the main window shows what the table changed; its
// handlers store the time that the editor is given, the same one.
void ScheduleWindow::show_in_main()
{
    const int box = form.box->currentIndex();
    const int call = form.call->currentIndex();
    if (box < 0 || call < 0)
        return;
    const int slot = box * NUM_BOX_CALL + call;
    form.on->setChecked(is_used[slot] != 0);
    const QTime shown = form.time->time();
    const QDateTime stored = QDateTime::fromSecsSinceEpoch(u_time[slot], Qt::LocalTime);
    if (time_set[slot]
        && (shown.hour() != stored.time().hour() || shown.minute() != stored.time().minute()))
        form.time->setDateTime(stored);
}

void ScheduleWindow::fill_day()
{
    const int box = table->currentRow();
    if (box < 0 || NUM_BOX_CALL < 1 || !delegate->finish_edit())
        return;
    DayDialog dialog(box, NUM_BOX_CALL, table->font(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::vector<int> times = dialog.times();
    for (int c = 0; c < NUM_BOX_CALL; ++c) {
        const int slot = box * NUM_BOX_CALL + c;
        if (c < int(times.size()))
            set_call_time(slot, times[c]);
        else
            is_used[slot] = 0;
    }
    edited();
}

void ScheduleWindow::copy_to_all()
{
    const int box = table->currentRow();
    if (box < 0 || NUM_BOX < 2 || !delegate->finish_edit())
        return;
    if (!question_box(QStringLiteral("Время и вкл./выкл. ячейки %1 — во все ячейки?\n"
                                     "Названия останутся.")
                          .arg(box + 1)))
        return;
    for (int b = 0; b < NUM_BOX; ++b) {
        for (int c = 0; c < NUM_BOX_CALL && b != box; ++c) {
            const int to = b * NUM_BOX_CALL + c, from = box * NUM_BOX_CALL + c;
            u_time[to] = u_time[from];
            is_used[to] = is_used[from];
            time_set[to] = time_set[from];
        }
    }
    edited();
    show_status(QStringLiteral("Время ячейки %1 скопировано во все ячейки.").arg(box + 1));
}
