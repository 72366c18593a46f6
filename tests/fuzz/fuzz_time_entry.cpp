// Any bytes as a typed time: a time of day or -1, never a crash, and every
// accepted time reads back from its own HH:MM. The first bytes also drive
// the times of a day, spread and every N hours.

#include "time_entry.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// Given times are `count` of them, no more than the box's calls, and each
// later than the one before within 24 hours of the first; spread ones fall
// on 5 minutes. Refused ones have a reason and no times.
static void check_day(const DayTimes &day, int count, int calls, bool rounded)
{
    if (day.refusal != DayRefusal::none) {
        if (!day.minutes.empty())
            abort();
        return;
    }
    if (int(day.minutes.size()) != count || count > calls)
        abort();
    int previous = -1;
    for (const int m : day.minutes) {
        if (m < 0 || m >= MINUTES_PER_DAY || (rounded && m % 5 != 0))
            abort();
        const int after_first = (m - day.minutes[0] + MINUTES_PER_DAY) % MINUTES_PER_DAY;
        if (previous >= 0 && after_first <= previous)
            abort();
        previous = after_first;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const int minutes = time_entry_minutes(text);
    if (minutes < -1 || minutes >= MINUTES_PER_DAY)
        abort();
    if (minutes >= 0) {
        char again[8];
        std::snprintf(again, sizeof again, "%02d:%02d", minutes / 60, minutes % 60);
        if (time_entry_minutes(again) != minutes)
            abort();
    }
    if (size >= 7) {
        const int first = int(data[0] | data[1] << 8) - 100;
        const int last = int(data[2] | data[3] << 8) - 100;
        const int count = data[4] % 260;
        const int hours = data[5] % 30 - 2;
        const int calls = data[6] % 260;
        const std::vector<int> day = spread_minutes(first, last, count);
        if (!day.empty() && int(day.size()) != count)
            abort();
        check_day(spread_day(first, last, count, calls), count, calls, true);
        const DayTimes every = every_hours(first, hours, count, calls);
        check_day(every, count, calls, false);
        for (size_t k = 0; k < every.minutes.size(); ++k)
            if (every.minutes[k] != (first + int(k) * hours * 60) % MINUTES_PER_DAY)
                abort();
    }
    return 0;
}
