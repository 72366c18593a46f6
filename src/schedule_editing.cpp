// What the schedule window changes: the same state as the main window's
// editor, shown at once in both windows.

#include "clock.h"
#include "day_dialog.h"
#include "message_box.h"
#include "schedule_delegate.h"
#include "schedule_model.h"
#include "schedule_window.h"
#include "widget_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QTableView>
#include <QTimeEdit>

// What the cells' editors ask of the window.
void ScheduleWindow::hook_up_editing()
{
    delegate->refusal = [this](const QModelIndex &index, const QString &text) {
        return model->refusal(index, text);
    };
    delegate->refused = [this](const QString &why) { show_refusal(why); };
    delegate->step = [this](int direction) { step(direction); };
    // Esc or a click elsewhere gives the entry up, and its refusal goes.
    connect(delegate, &QAbstractItemDelegate::closeEditor, this, &ScheduleWindow::drop_refusal);
}

// The table goes after this window's own part, and an entry still open
// would then be stored into a window half gone: it is dropped first.
ScheduleWindow::~ScheduleWindow()
{
    delegate->drop_edit();
    delegate->refusal = nullptr;
    delegate->refused = nullptr;
    delegate->step = nullptr;
    disconnect(model, nullptr, this, nullptr);
}

// Tab's order: name, call 1 … call N, pills left, pills per call, then
// the next box's name.
void ScheduleWindow::step(int direction)
{
    const int last = model->dose_column();
    const QModelIndex current = table->currentIndex();
    int row = qMax(0, current.row());
    int column = current.column();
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
    if (row >= 0 && row < model->rowCount())
        set_current(row, column);
}

// After every change made here: the main window shows it too.
void ScheduleWindow::edited(const QModelIndex &top_left, const QModelIndex &bottom_right)
{
    show_status(QString());
    showing_in_main = true;
    const int box = form.box->currentIndex();
    if (top_left.column() <= NAME_COLUMN && NAME_COLUMN <= bottom_right.column()
        && top_left.row() <= box && box <= bottom_right.row())
        form.name->setText(drug_name[box]);
    show_in_main();
    showing_in_main = false;
}

// The slot selected in the main window shows what the table changed; its
// handlers store the time that the editor is given, the same one.
void ScheduleWindow::show_in_main()
{
    const int box = form.box->currentIndex();
    const int call = form.call->currentIndex();
    if (box < 0 || call < 0)
        return;
    const int slot = ScheduleModel::slot(box, call);
    form.on->setChecked(is_used[slot] != 0);
    const QTime shown = form.time->time();
    const QDateTime stored = QDateTime::fromSecsSinceEpoch(u_time[slot], Qt::LocalTime);
    if (time_set[slot]
        && (shown.hour() != stored.time().hour() || shown.minute() != stored.time().minute()))
        form.time->setDateTime(stored);
}

void ScheduleWindow::fill_day()
{
    const int box = table->currentIndex().row();
    if (box < 0 || NUM_BOX_CALL < 1 || !delegate->finish_edit())
        return;
    DayDialog dialog(box, NUM_BOX_CALL, table->font(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    model->fill_day(box, dialog.times());
}

void ScheduleWindow::copy_to_all()
{
    const int box = table->currentIndex().row();
    if (box < 0 || NUM_BOX < 2 || !delegate->finish_edit())
        return;
    //: Asks before box %1's times and switches go into every other box.
    if (!question_box(tr("Время и вкл./выкл. ячейки %1 — во все ячейки?\n"
                         "Названия останутся.")
                          .arg(box + 1)))
        return;
    model->copy_to_all(box);
    show_status(tr("Время ячейки %1 скопировано во все ячейки.").arg(box + 1));
}

void ScheduleWindow::refill()
{
    const int box = table->currentIndex().row();
    if (box < 0 || box >= box_stock.size() || !delegate->finish_edit())
        return;
    const BoxStock &stock = box_stock[box];
    if (stock.kept && !stock.counts()) {
        //: Pills cannot be added to a count that settings.cfg holds unreadable; %1 is the box.
        show_status(tr("Ячейка %1: сначала введите заново, сколько таблеток осталось и сколько "
                       "на приём.")
                        .arg(box + 1));
        return;
    }
    const qint64 left = stock.kept ? box_left(stock, saved_calls.value(box), current_time()).pills : 0;
    if (left >= MAX_PILLS) {
        //: %1 is the box, %2 the most pills a box may count.
        show_status(tr("Ячейка %1: больше %2 таблеток не поместится.").arg(box + 1).arg(MAX_PILLS));
        return;
    }
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("refill_dialog"));
    dialog.setFont(table->font());
    dialog.setWindowTitle(tr("Пополнить запас"));
    dialog.setInputMode(QInputDialog::IntInput);
    //: %1 is the box, %2 the pills it has left now.
    dialog.setLabelText(
        tr("Сколько таблеток добавить в ячейку %1? Сейчас в ней %2.").arg(box + 1).arg(left));
    dialog.setIntRange(1, int(MAX_PILLS - left));
    dialog.setIntValue(1);
    dialog.setOkButtonText(tr("Добавить"));
    dialog.setCancelButtonText(tr("Отмена"));
    // A style sheet keeps the dialog's font from its buttons.
    set_font_on_children(&dialog, table->font());
    if (dialog.exec() != QDialog::Accepted)
        return;
    model->refill(box, dialog.intValue());
    //: %1 is the box, %2 the pills added.
    show_status(tr("В ячейку %1 добавлено таблеток: %2.").arg(box + 1).arg(dialog.intValue()));
}
