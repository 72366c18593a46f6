#include "clock.h"

static std::function<QDateTime()> fixed_clock;

QDateTime current_time()
{
    return fixed_clock ? fixed_clock() : QDateTime::currentDateTime();
}

void set_clock(std::function<QDateTime()> clock)
{
    fixed_clock = std::move(clock);
}
