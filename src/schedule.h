#pragma once

// The whole schedule as one value, for the overview, its warnings, the
// printout, the CSV export and the check of the device. Plain functions;
// none of them changes the window's state.

#include "box_stock.h"

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

struct Schedule
{
    int boxes = 0;
    int calls = 0; // per box
    QVector<QString> names; // per box
    // Per slot, slot index = box * calls + call.
    QVector<quint32> times; // Unix seconds
    QVector<bool> on;
    QVector<bool> set; // false: no time was ever given to the slot
    quint32 written = 0; // when the device was last written; 0: not known
    // Per box, its stock and the calls it goes down by.
    QVector<BoxStock> stock;
    QVector<QVector<QTime>> stock_calls;

    int slot(int box, int call) const { return box * calls + call; }
    bool has_time(int slot) const { return set[slot] && times[slot] != 0; }
};

// The window's schedule as it stands in memory.
Schedule current_schedule();

// The schedule that settings.cfg holds, as the window would load it. False,
// with the reason in `error`, when the file cannot serve as one or could
// not be read whole.
bool schedule_from_settings(QSettings &settings, Schedule &schedule, QString &error);

// "08:30" in the machine's time zone.
QString time_text(quint32 time);

// The time, or "не задано"; then "вкл." or "выкл.".
QString time_or_unset(bool has_time, quint32 time);
QString switch_text(bool on);
QString slot_time_text(const Schedule &schedule, int slot);
QString slot_switch_text(const Schedule &schedule, int slot);

// What is likely a mistake, one line each, naming the box and the call.
QStringList schedule_warnings(const Schedule &schedule);
// A box's part of them: about its calls (on without a time, two at one
// time), which asks the time of day of each, then about its name.
// `time_of` gives a slot's time of day where the caller has it at hand.
QStringList call_warnings(const Schedule &schedule, int box,
                          const std::function<QString(int slot)> &time_of = {});
QStringList name_warnings(const Schedule &schedule, int box);

// One time of day of the printed day: "08:00" and the boxes whose calls
// ring then, as "ячейка 1: Аспирин", each box once and in box order.
struct DoseTime
{
    QString time;
    QStringList boxes;
};

// Every time of day at which a call with a time of its own is on, earliest
// first. Calls that are off, and calls without a time, are left out.
QVector<DoseTime> schedule_day(const Schedule &schedule);

// Per box that keeps a count, at `now`: "ячейка 1: Аспирин — осталось 20,
// хватит до 14.01.2027, 20:00".
QStringList stock_lines(const Schedule &schedule, const QDateTime &now);

// One row per slot under a header line, with each box's pills left and
// until when they last at the end (empty for a box without a count), UTF-8 with a byte order mark
// so that spreadsheets on Windows take it for UTF-8.
QByteArray schedule_csv(const Schedule &schedule);

// How the device's words differ from the words the window would send at
// `now`, one line per slot; empty when the device holds this schedule.
QStringList schedule_differences(const Schedule &schedule, const QVector<quint32> &words,
                                 quint32 now);
