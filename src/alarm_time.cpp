#include "alarm_time.h"

#include <limits>

static quint32 add_days(quint32 t, quint64 days)
{
    const quint64 moved = t + days * SECONDS_PER_DAY;
    // Only reachable in 2106, when the 32-bit clock itself runs out.
    return moved > std::numeric_limits<quint32>::max() ? std::numeric_limits<quint32>::max()
                                                       : quint32(moved);
}

quint32 first_at_or_after(quint32 t, quint32 now)
{
    if (t == 0 || t >= now)
        return t;
    return add_days(t, (quint64(now - t) + SECONDS_PER_DAY - 1) / SECONDS_PER_DAY);
}

quint32 first_after(quint32 t, quint32 now)
{
    if (t == 0 || t > now)
        return t;
    return add_days(t, quint64(now - t) / SECONDS_PER_DAY + 1);
}

QDateTime next_occurrence(const QTime &time, const QDateTime &now)
{
    QDateTime next(now.date(), time, Qt::LocalTime);
    if (unix_seconds(next) <= unix_seconds(now))
        next = QDateTime(now.date().addDays(1), time, Qt::LocalTime);
    return next;
}

quint32 unix_seconds(const QDateTime &when)
{
    return quint32(when.toSecsSinceEpoch());
}
