#include "pill_stock.h"

#include <algorithm>

// `time` on `date` in `zone`. A time that the clocks skip going forward
// comes the skipped hour later, 02:30 as 03:30, as the alarms themselves do.
static QDateTime local_at(const QDate &date, const QTime &time, const QTimeZone &zone)
{
    const QDateTime at(date, time, zone);
    if (at.isValid() && at.time() == time)
        return at;
    const QDateTime midnight(date, QTime(0, 0), zone);
    const int offset = zone.offsetFromUtc(midnight.isValid() ? midnight : at);
    QDateTime utc(date, time, Qt::UTC);
    return utc.addSecs(-offset).toTimeZone(zone);
}

// The day's calls in the order they ring; every call rings once a day,
// on the day the clocks change too.
static QVector<QDateTime> day_calls(const QDate &date, const QVector<QTime> &times,
                                    const QTimeZone &zone)
{
    QVector<QDateTime> day;
    day.reserve(times.size());
    for (const QTime &t : times)
        day << local_at(date, t, zone);
    std::sort(day.begin(), day.end());
    return day;
}

qint64 doses_between(const QVector<QTime> &times, const QDateTime &from, const QDateTime &to,
                     const QTimeZone &zone)
{
    if (times.isEmpty() || to <= from)
        return 0;
    const QDate first = from.toTimeZone(zone).date(), last = to.toTimeZone(zone).date();
    qint64 n = 0;
    // The first and last days in part, the days between them whole.
    for (const QDateTime &at : day_calls(first, times, zone))
        n += at > from && at <= to;
    if (last == first)
        return n;
    for (const QDateTime &at : day_calls(last, times, zone))
        n += at > from && at <= to;
    return n + (first.daysTo(last) - 1) * times.size();
}

// The `k`th call after `from`, k from 1.
static QDateTime nth_call_after(const QVector<QTime> &times, const QDateTime &from, qint64 k,
                                const QTimeZone &zone)
{
    const QDate first = from.toTimeZone(zone).date();
    for (const QDateTime &at : day_calls(first, times, zone)) {
        if (at > from && --k == 0)
            return at;
    }
    const qint64 per_day = times.size();
    const qint64 days = (k - 1) / per_day;
    const QVector<QDateTime> last = day_calls(first.addDays(1 + days), times, zone);
    return last[int((k - 1) % per_day)];
}

StockLeft pills_left(const StockCount &count, const QVector<QTime> &times, const QDateTime &now,
                     const QTimeZone &zone)
{
    StockLeft left;
    const int dose = qMax(1, count.dose);
    const QDateTime counted = QDateTime::fromSecsSinceEpoch(count.counted, zone);
    const qint64 doses = count.pills / dose;
    if (doses == 0) {
        left.status = StockLeft::RanOut;
        left.pills = qMax<qint64>(0, count.pills);
        left.last_dose = counted;
        return left;
    }
    if (times.isEmpty()) {
        left.pills = count.pills;
        return left;
    }
    const qint64 taken = qMin(doses, doses_between(times, counted, now, zone));
    left.pills = count.pills - taken * dose;
    left.last_dose = nth_call_after(times, counted, doses, zone);
    left.status = taken < doses ? StockLeft::Lasting : StockLeft::RanOut;
    return left;
}
