#pragma once

// The time now, for what the window says about the device and for the
// clock word it writes. Tests fix it to a date of their own.

#include <QDateTime>

#include <functional>

QDateTime current_time();

// An empty function gives the system's clock back.
void set_clock(std::function<QDateTime()> clock);
