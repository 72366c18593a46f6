/*
 * Turns local clock times into Unix seconds for tests and builds a fully filled Schedule.
 */
#include "support.h"

#include "alarm_time.h"
#include "schedule.h"

#include <QDateTime>

quint32 at(int hh, int mm)
{
    return unix_seconds(QDateTime(QDate(2026, 1, 15), QTime(hh, mm), Qt::LocalTime));
}

quint32 tomorrow_at(int hh, int mm)
{
    return quint32(QDateTime(QDate::currentDate().addDays(1), QTime(hh, mm), Qt::LocalTime)
                       .toSecsSinceEpoch());
}

Schedule every_slot_on(int boxes, int calls, const std::function<quint32(int)> &time_of)
{
    Schedule s;
    s.boxes = boxes;
    s.calls = calls;
    for (int b = 0; b < boxes; ++b)
        s.names << QStringLiteral("Лекарство %1").arg(b + 1);
    // Slots form one flat list: 2 boxes of 3 calls make 6, with time_of() asked for 0 to 5.
    for (int i = 0; i < boxes * calls; ++i) {
        s.times << time_of(i);
        s.on << true;
        s.set << true;
    }
    return s;
}
