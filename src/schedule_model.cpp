#include "schedule_model.h"

#include "alarm_time.h"
#include "clock.h"
#include "schedule.h"
#include "schedule_history.h"
#include "time_entry.h"
#include "widget_state.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>

ScheduleModel::ScheduleModel(const MainForm &form, QObject *parent)
    : QAbstractTableModel(parent)
    , form(form)
    , boxes(NUM_BOX)
    , calls(NUM_BOX_CALL)
{ }

int ScheduleModel::slot(int box, int call)
{
    return box * NUM_BOX_CALL + call;
}

int ScheduleModel::slot_at(const QModelIndex &index) const
{
    const int call = index.column() - FIRST_CALL_COLUMN;
    if (!index.isValid() || call < 0 || call >= calls || index.row() >= boxes)
        return -1;
    const int i = slot(index.row(), call);
    // The state is replaced whole when the counts change; until the
    // reset reaches the view it may be shorter than the table.
    return i < u_time.size() && i < is_used.size() && i < time_set.size() ? i : -1;
}

void ScheduleModel::set_look(const QFont &font, const QBrush &text)
{
    for (int on = 0; on < 2; ++on) {
        for (int has_time = 0; has_time < 2; ++has_time) {
            // Off is spelled out and struck through, so that it does not
            // depend on telling the grey from the black.
            QFont &f = fonts[on][has_time];
            f = font;
            f.setStrikeOut(!on);
            f.setBold(on);
            f.setItalic(!has_time);
        }
    }
    text_brush = text;
}

int ScheduleModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : boxes;
}

int ScheduleModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FIRST_CALL_COLUMN + calls + STOCK_COLUMNS;
}

// A view asks for a cell's text many times over, and each time of day
// asks the system's time zone: each slot's text is kept until its time
// changes, or until the table is read afresh.
const ScheduleModel::TimeText &ScheduleModel::kept_text(int slot, bool has_time, bool on) const
{
    if (time_texts.size() <= slot)
        time_texts.resize(slot + 1);
    TimeText &kept = time_texts[slot];
    if (!kept.made || kept.time != u_time[slot] || kept.has_time != has_time) {
        kept = {u_time[slot], has_time, on, true, time_or_unset(has_time, u_time[slot]), {}};
        kept.shown = kept.text + QStringLiteral(", ") + switch_text(on);
    } else if (kept.on != on) {
        kept.on = on;
        kept.shown = kept.text + QStringLiteral(", ") + switch_text(on);
    }
    return kept;
}

const QString &ScheduleModel::shown_time(int slot, bool has_time) const
{
    return kept_text(slot, has_time, is_used[slot] != 0).text;
}

QVariant ScheduleModel::call_data(int box, int call, int role) const
{
    const int i = slot_at(index(box, FIRST_CALL_COLUMN + call));
    if (i < 0)
        return QVariant();
    const bool on = is_used[i] != 0;
    const bool has_time = time_set[i] != 0 && u_time[i] != 0;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole: {
        const QString &text = kept_text(i, has_time, on).shown;
        // A screen reader reads the cell alone, without its row or header.
        if (role == Qt::AccessibleTextRole)
            //: What a screen reader says of a call's cell; %3 is "08:00, вкл.".
            return tr("Ячейка %1, сигнал %2: %3").arg(box + 1).arg(call + 1).arg(text);
        return text;
    }
    case EDIT_TEXT_ROLE:
        return has_time ? shown_time(i, true) : QString();
    case EDITOR_NAME_ROLE:
        //: What a screen reader calls the field a call's time is typed into.
        return tr("Ячейка %1, сигнал %2, время").arg(box + 1).arg(call + 1);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::FontRole:
        return fonts[on][has_time];
    case Qt::ForegroundRole:
        return on ? text_brush : QBrush(Qt::gray);
    default:
        return QVariant();
    }
}

// The count as of now, by the calls of the last save.
QVariant ScheduleModel::stock_data(int box, int column, int role) const
{
    if (box >= box_stock.size())
        return QVariant();
    const BoxStock &stock = box_stock[box];
    const int after = column - FIRST_CALL_COLUMN - calls;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role == EDITOR_NAME_ROLE) {
        if (after == LEFT_AFTER_CALLS)
            //: What a screen reader calls the field a box's pills left are typed into.
            return tr("Ячейка %1, сколько таблеток осталось").arg(box + 1);
        //: What a screen reader calls the field a box's pills per call are typed into.
        return tr("Ячейка %1, таблеток на приём").arg(box + 1);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != EDIT_TEXT_ROLE
        && role != Qt::AccessibleTextRole)
        return QVariant();
    QString text;
    if (after == DOSE_AFTER_CALLS) {
        text = stock.kept ? QString::number(stock.count.dose) : QString();
    } else {
        const StockTexts texts = stock_texts(stock, saved_calls.value(box), current_time());
        text = after == LEFT_AFTER_CALLS ? texts.left : texts.until;
    }
    if (role != Qt::AccessibleTextRole)
        return text;
    const QString shown = text.isEmpty() ? tr("не задано") : text;
    if (after == LEFT_AFTER_CALLS)
        //: What a screen reader says of a box's cell of pills left; %2 is the number.
        return tr("Ячейка %1, осталось: %2").arg(box + 1).arg(shown);
    if (after == DOSE_AFTER_CALLS)
        //: What a screen reader says of a box's cell of pills per call.
        return tr("Ячейка %1, на приём: %2").arg(box + 1).arg(shown);
    //: What a screen reader says of until when a box's pills last.
    return tr("Ячейка %1, хватит до: %2").arg(box + 1).arg(shown);
}

QVariant ScheduleModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= boxes)
        return QVariant();
    const int box = index.row();
    if (index.column() >= left_column())
        return stock_data(box, index.column(), role);
    if (index.column() >= FIRST_CALL_COLUMN)
        return call_data(box, index.column() - FIRST_CALL_COLUMN, role);
    if (index.column() == 0) {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return QString::number(box + 1);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return QVariant();
    }
    if (role == EDITOR_NAME_ROLE)
        //: What a screen reader calls the field a box's medicine name is typed into.
        return tr("Ячейка %1, название лекарства").arg(box + 1);
    const bool spoken = role == Qt::AccessibleTextRole;
    if ((role != Qt::DisplayRole && role != Qt::EditRole && !spoken) || box >= drug_name.size())
        return QVariant();
    // The box selected in the main window shows the name as it is being typed.
    const QString name = form.box && form.name && form.box->currentIndex() == box
        ? name_in_field(*form.name, drug_name[box])
        : drug_name[box];
    if (spoken)
        //: What a screen reader says of a box's empty name cell.
        return name.isEmpty() ? tr("название не задано") : name;
    return name;
}

QVariant ScheduleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // A header asks for its text many times over; made once a reload.
    if (headers.size() != columnCount()) {
        headers = QStringList{tr("Ячейка"), tr("Название лекарства")};
        for (int c = 0; c < calls; ++c)
            //: The heading of the column of each box's call %1.
            headers << tr("Сигнал %1").arg(c + 1);
        //: The headings of a box's pills left, pills per call and until when they last.
        headers << tr("Осталось") << tr("На приём") << tr("Хватит до");
    }
    return headers.value(section);
}

Qt::ItemFlags ScheduleModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return index.column() == 0 || index.column() == until_column() ? flags
                                                                   : flags | Qt::ItemIsEditable;
}

QString ScheduleModel::refusal(const QModelIndex &index, const QString &text) const
{
    if (index.isValid() && index.column() == left_column())
        return pills_refusal(text);
    if (index.isValid() && index.column() == dose_column()) {
        if (index.row() < box_stock.size() && !box_stock[index.row()].kept)
            //: Why a box's pills per call cannot be typed yet; %1 is its number.
            return tr("Ячейка %1: сначала введите, сколько таблеток осталось.")
                .arg(index.row() + 1);
        return dose_refusal(text);
    }
    if (slot_at(index) < 0 || time_entry_minutes(text.toStdString()) >= 0)
        return QString();
    //: %1 is what the user typed into a call's cell.
    return tr("«%1» — не время суток. Пишите 8, 14, 930, 0800 или 9:30; Esc — оставить как было.")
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

bool ScheduleModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= boxes)
        return false;
    const QString text = value.toString();
    const int i = slot_at(index);
    if (i >= 0) {
        const int minutes = time_entry_minutes(text.toStdString());
        if (minutes < 0)
            return false;
        set_call_time(i, minutes);
    } else if (index.column() == NAME_COLUMN && index.row() < drug_name.size()) {
        drug_name[index.row()] = text;
    } else if (index.column() == left_column() || index.column() == dose_column()) {
        return set_stock(index.row(), index.column(), text);
    } else {
        return false;
    }
    changed(index.row(), index.column(), index.row(), index.column());
    return true;
}

void ScheduleModel::changed(int first_row, int first_column, int last_row, int last_column,
                            const QString &step)
{
    const QModelIndex top_left = index(first_row, first_column);
    const QModelIndex bottom_right = index(last_row, last_column);
    emit dataChanged(top_left, bottom_right);
    emit edited(top_left, bottom_right);
    // After the main window has shown it, which may store its own echo.
    if (form.history)
        form.history->record(step);
}

void ScheduleModel::switch_call(int slot, bool on)
{
    is_used[slot] = on ? 1 : 0;
    const int box = slot / NUM_BOX_CALL, column = FIRST_CALL_COLUMN + slot % NUM_BOX_CALL;
    changed(box, column, box, column);
}

void ScheduleModel::fill_day(int box, const std::vector<int> &minutes)
{
    for (int c = 0; c < NUM_BOX_CALL; ++c) {
        if (c < int(minutes.size()))
            set_call_time(slot(box, c), minutes[c]);
        else
            is_used[slot(box, c)] = 0;
    }
    //: An undo step: a box's calls filled by "N раз в день…"; "N" stands as it is.
    changed(box, FIRST_CALL_COLUMN, box, FIRST_CALL_COLUMN + calls - 1, tr("N раз в день"));
}

void ScheduleModel::copy_to_all(int box)
{
    for (int b = 0; b < NUM_BOX; ++b) {
        for (int c = 0; c < NUM_BOX_CALL && b != box; ++c) {
            const int to = slot(b, c), from = slot(box, c);
            u_time[to] = u_time[from];
            is_used[to] = is_used[from];
            time_set[to] = time_set[from];
        }
    }
    //: An undo step: one box's times and switches copied into every other box.
    changed(0, FIRST_CALL_COLUMN, rowCount() - 1, FIRST_CALL_COLUMN + calls - 1,
            tr("копирование во все ячейки"));
}

// A typed count is the box's as of now; an empty one stops the count.
bool ScheduleModel::set_stock(int box, int column, const QString &text)
{
    if (box >= box_stock.size() || !refusal(index(box, column), text).isEmpty())
        return false;
    BoxStock &stock = box_stock[box];
    const QString typed = text.trimmed();
    if (column == dose_column()) {
        stock.count.dose = typed.toInt();
        stock.unread_dose.clear();
    } else if (typed.isEmpty()) {
        if (!stock.kept)
            return false;
        stock.kept = false;
        stock.dropped = true;
        stock.unread_pills.clear();
        stock.unread_counted.clear();
    } else {
        stock.kept = true;
        stock.dropped = false;
        stock.count.pills = typed.toLongLong();
        stock.count.counted = current_time().toSecsSinceEpoch();
        stock.unread_pills.clear();
        stock.unread_counted.clear();
    }
    changed(box, left_column(), box, until_column());
    return true;
}

void ScheduleModel::refill(int box, qint64 pills)
{
    if (box < 0 || box >= box_stock.size())
        return;
    BoxStock &stock = box_stock[box];
    const QDateTime now = current_time();
    const qint64 left = stock.counts() ? box_left(stock, saved_calls.value(box), now).pills : 0;
    stock.kept = true;
    stock.dropped = false;
    stock.count.pills = qMin(MAX_PILLS, left + pills);
    stock.count.counted = now.toSecsSinceEpoch();
    stock.unread_pills.clear();
    stock.unread_counted.clear();
    //: An undo step: pills added to a box.
    changed(box, left_column(), box, until_column(), tr("пополнение запаса"));
}

void ScheduleModel::cell_changed(int row, int column)
{
    if (row < 0 || row >= boxes || column < 0 || column >= columnCount())
        return;
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell);
}

void ScheduleModel::all_changed()
{
    if (boxes > 0)
        emit dataChanged(index(0, 0), index(boxes - 1, columnCount() - 1));
}

void ScheduleModel::reload()
{
    // The time zone may have changed since.
    time_texts.clear();
    headers.clear();
    if (boxes == NUM_BOX && calls == NUM_BOX_CALL) {
        all_changed();
        return;
    }
    beginResetModel();
    boxes = NUM_BOX;
    calls = NUM_BOX_CALL;
    endResetModel();
}
