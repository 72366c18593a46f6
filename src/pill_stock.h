#pragma once

// How many pills a box has left and when they run out, from the count
// the user typed and the calls that are on. No widgets: plain values in,
// plain values out.

#include <QDateTime>
#include <QTime>
#include <QTimeZone>
#include <QVector>

// The bounds of what the user may type.
constexpr qint64 MAX_PILLS = 100000;
constexpr int MAX_DOSE = 100;
constexpr int DEFAULT_WARN_DAYS = 7;
constexpr int MAX_WARN_DAYS = 3650;

struct StockCount
{
    qint64 pills = 0; // as counted
    qint64 counted = 0; // when, Unix seconds
    int dose = 1; // pills per call
};

struct StockLeft
{
    enum Status {
        Unused, // no call is on: the count stays as it is
        Lasting, // at least one whole dose is left
        RanOut, // less than one dose is left
    };
    Status status = Unused;
    qint64 pills = 0; // left now, never below 0
    // Lasting: the last whole dose to come. RanOut: the last whole dose
    // taken, or the count itself when it held less than one.
    QDateTime last_dose;
};

// The count less `dose` for every call whose time of day (`times`, one
// per call that is on, in `zone`) came after the count and by `now`. A
// call rings every day at its local time of day; a time that a change to
// daylight saving skips rings at the same moment the clock jumps past.
StockLeft pills_left(const StockCount &count, const QVector<QTime> &times, const QDateTime &now,
                     const QTimeZone &zone);

// How many of those calls come in (from, to].
qint64 doses_between(const QVector<QTime> &times, const QDateTime &from, const QDateTime &to,
                     const QTimeZone &zone);
