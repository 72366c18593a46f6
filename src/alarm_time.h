#pragma once

#include <QDateTime>
#include <QtGlobal>

// An alarm is a time of day that comes round every day; a stored time is
// one occurrence of it. 0 means the slot was never set.
constexpr quint32 SECONDS_PER_DAY = 86400;

// The first occurrence of `t`'s alarm at or after `now`: `t` moved on by
// whole days, at the same local time of day, until it is no longer earlier
// than `now`. 0 stays 0.
quint32 first_at_or_after(quint32 t, quint32 now);

// The first occurrence of `t`'s alarm after `now`. 0 stays 0.
quint32 first_after(quint32 t, quint32 now);

// The first moment after `now` at which the time of day `time` comes round.
QDateTime next_occurrence(const QTime &time, const QDateTime &now);

// `when` without its seconds: an alarm is set to the minute.
QDateTime whole_minute(const QDateTime &when);

// Unix seconds as the device counts them.
quint32 unix_seconds(const QDateTime &when);
