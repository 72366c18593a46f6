#pragma once

// The time that the pill count runs by, which a test can fix.

#include <QDateTime>

QDateTime clock_now();

// From now on clock_now() returns `now`; an invalid time gives the
// system's clock back.
void set_clock_now(const QDateTime &now);
