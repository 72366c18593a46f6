#pragma once

// The window module's schedule state as a table: a row per box, with the
// box's number, its name and then one column per call. The model reads and
// writes that state itself, so the main window and the schedule window
// edit the same values, and it tells its view exactly which cells changed.

#include "main_form.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QFont>
#include <QVector>

#include <vector>

// The table's columns: the box number, its name, then one per call.
constexpr int NAME_COLUMN = 1;
constexpr int FIRST_CALL_COLUMN = 2;
// After the calls, counted from the column after the last call: the pills
// left, the pills per call and until when they last.
constexpr int LEFT_AFTER_CALLS = 0;
constexpr int DOSE_AFTER_CALLS = 1;
constexpr int UNTIL_AFTER_CALLS = 2;
constexpr int STOCK_COLUMNS = 3;

// The text to edit a cell with; the time of a call, not "08:00, вкл.".
constexpr int EDIT_TEXT_ROLE = Qt::UserRole;
// What a screen reader calls the cell's editor.
constexpr int EDITOR_NAME_ROLE = Qt::UserRole + 1;

class ScheduleModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // `form` is the main window's: its name field stands for the name of
    // the box selected there, even before editing finishes.
    ScheduleModel(const MainForm &form, QObject *parent);

    // The index of (box, call) in the per-slot tables of the state.
    static int slot(int box, int call);
    // The slot of a call cell; -1 for the number, the name, or no cell.
    int slot_at(const QModelIndex &index) const;

    // The box's stock columns.
    int left_column() const { return FIRST_CALL_COLUMN + calls + LEFT_AFTER_CALLS; }
    int dose_column() const { return FIRST_CALL_COLUMN + calls + DOSE_AFTER_CALLS; }
    int until_column() const { return FIRST_CALL_COLUMN + calls + UNTIL_AFTER_CALLS; }

    // The view's font and text colour, which the cells' looks start from;
    // shown from the next change on.
    void set_look(const QFont &font, const QBrush &text);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A call takes a time of day as typed (8, 930, 9:30), a name any text.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // "08:30" for a slot that has a time, as its cell shows it.
    QString time_of_day(int slot) const { return shown_time(slot, true); }

    // Why `text` cannot go into the cell at `index`; empty when it can.
    QString refusal(const QModelIndex &index, const QString &text) const;

    // The user's commands on whole boxes and calls.
    void switch_call(int slot, bool on);
    // Times of day in minutes for the box's first calls; the rest go off.
    void fill_day(int box, const std::vector<int> &minutes);
    // The box's times and switches into every other box; names stay.
    void copy_to_all(int box);
    // `pills` more in the box, counted as of now.
    void refill(int box, qint64 pills);

    // Something else changed the state: only the look of these cells.
    void cell_changed(int row, int column);
    void all_changed();
    // Takes new counts, or tells that every cell may have changed.
    void reload();

signals:
    // The user changed these cells through the model; a change that the
    // main window made is only a dataChanged().
    void edited(const QModelIndex &top_left, const QModelIndex &bottom_right);

private:
    // Tells the views and the window, then makes the undo step `step`.
    void changed(int first_row, int first_column, int last_row, int last_column,
                 const QString &step = QString());
    QVariant call_data(int box, int call, int role) const;
    QVariant stock_data(int box, int column, int role) const;
    bool set_stock(int box, int column, const QString &text);
    struct TimeText;
    const TimeText &kept_text(int slot, bool has_time, bool on) const;
    const QString &shown_time(int slot, bool has_time) const;

    const MainForm form;
    int boxes = 0;
    int calls = 0;
    // Per [on][has a time]: off is struck through, on bold, unset italic.
    QFont fonts[2][2];
    QBrush text_brush;
    // Per slot, the time's text and the cell's, with what they were made of.
    struct TimeText
    {
        quint32 time = 0;
        bool has_time = false;
        bool on = false;
        bool made = false;
        QString text; // "08:30" or "не задано"
        QString shown; // "08:30, вкл."
    };
    mutable QVector<TimeText> time_texts;
    mutable QStringList headers;
};
