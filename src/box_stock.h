#pragma once

// What the user keeps of each box's stock, how it reads, and the warnings
// about boxes that run out soon: for the schedule window, the printout,
// the CSV export and the main window's state line.

#include "pill_stock.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>

struct BoxStock
{
    bool kept = false; // the user keeps a count of this box
    StockCount count;
    // The user stopped keeping the count: the next save drops its keys.
    bool dropped = false;
    // Per key whose text in settings.cfg could not be read, the warning
    // that says so. Such a key is left out of every save, so the file
    // keeps it, until the user sets the value again.
    QString unread_pills, unread_counted, unread_dose;

    // Whether what is left can be told.
    bool counts() const
    {
        return kept && unread_pills.isEmpty() && unread_counted.isEmpty() && unread_dose.isEmpty();
    }
    bool operator==(const BoxStock &o) const
    {
        return kept == o.kept && count.pills == o.count.pills && count.counted == o.count.counted
            && count.dose == o.count.dose && dropped == o.dropped && unread_pills == o.unread_pills
            && unread_counted == o.unread_counted && unread_dose == o.unread_dose;
    }
    bool operator!=(const BoxStock &o) const { return !(*this == o); }
};

// The box's calls that are on and have a time, as local times of day.
QVector<QTime> calls_on(int calls, const QVector<quint32> &times, const QVector<bool> &on,
                        const QVector<bool> &set, int box);

// What the box has left at `now` in the machine's time zone; `times` are
// its calls that are on, as calls_on() gives them.
StockLeft box_left(const BoxStock &stock, const QVector<QTime> &times, const QDateTime &now);

struct StockTexts
{
    QString left; // "12", or empty for a box without a count
    QString until; // "14.01.2027, 20:00", "не расходуется", "закончились 31.12.2026"
    bool lasting = false; // `until` is a date and a time
};
StockTexts stock_texts(const BoxStock &stock, const QVector<QTime> &times, const QDateTime &now);

// The boxes that run out within `warn_days` days of `now` or have run out,
// and the values of the file that could not be read, one line each.
QStringList stock_warnings(const QVector<BoxStock> &stock, const QVector<QVector<QTime>> &calls,
                           const QVector<QString> &names, int warn_days, const QDateTime &now);

// Per box, calls_on() of the window's schedule as it stands.
QVector<QVector<QTime>> current_calls_on();

// The same for the window's state: every box, as last saved.
QStringList current_stock_warnings();

// Why a typed count or dose cannot be taken; empty when it can.
QString pills_refusal(const QString &text);
QString dose_refusal(const QString &text);
