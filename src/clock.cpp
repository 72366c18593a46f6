/*
 * Gives the pinned time while valid, otherwise the system's time.
 */
#include "clock.h"

static QDateTime fixed_now;

QDateTime clock_now()
{
    return fixed_now.isValid() ? fixed_now : QDateTime::currentDateTime();
}

void set_clock_now(const QDateTime &now)
{
    fixed_now = now;
}
