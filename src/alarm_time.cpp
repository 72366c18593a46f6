#include "alarm_time.h"

#include <limits>

// `t`'s alarm moved on by whole local days, keeping its time of day across
// daylight-saving changes, until `passed` no longer holds. We take the
// toolkit's local time as it resolves it: a time of day that does not exist
// on the day reached (clocks go forward) comes the skipped hour later, 02:30
// as 03:30; one that comes twice (clocks go back) may be either of the two,
// as the C library's mktime() picks. In a zone without changes a day is
// 86400 seconds, as it always was here.
template<class Passed> static quint32 roll_on(quint32 t, quint32 now, Passed passed)
{
    if (t == 0 || !passed(t))
        return t;
    const QDateTime start = QDateTime::fromSecsSinceEpoch(t, Qt::LocalTime);
    // A local day is 24 hours give or take a change, so begin a day short.
    qint64 days = qMax<qint64>(0, qint64(now - t) / SECONDS_PER_DAY - 1);
    qint64 moved = start.addDays(days).toSecsSinceEpoch();
    while (passed(moved))
        moved = start.addDays(++days).toSecsSinceEpoch();
    // Only reachable in 2106, when the 32-bit clock itself runs out.
    return moved > std::numeric_limits<quint32>::max() ? std::numeric_limits<quint32>::max()
                                                       : quint32(moved);
}

quint32 first_at_or_after(quint32 t, quint32 now)
{
    return roll_on(t, now, [now](qint64 s) { return s < now; });
}

quint32 first_after(quint32 t, quint32 now)
{
    return roll_on(t, now, [now](qint64 s) { return s <= now; });
}

QDateTime next_occurrence(const QTime &time, const QDateTime &now)
{
    QDateTime next(now.date(), time, Qt::LocalTime);
    if (unix_seconds(next) <= unix_seconds(now))
        next = QDateTime(now.date().addDays(1), time, Qt::LocalTime);
    return next;
}

QDateTime whole_minute(const QDateTime &when)
{
    return when.addMSecs(-(when.time().second() * 1000 + when.time().msec()));
}

quint32 unix_seconds(const QDateTime &when)
{
    return quint32(when.toSecsSinceEpoch());
}
