// Any bytes as a typed time: a time of day or -1, never a crash, and every
// accepted time reads back from its own HH:MM. The first bytes also drive
// the spread of a day.

#include "time_entry.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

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
    if (size >= 5) {
        const int first = int(data[0] | data[1] << 8) - 100;
        const int last = int(data[2] | data[3] << 8) - 100;
        const int count = data[4] % 260;
        const std::vector<int> day = spread_minutes(first, last, count);
        if (!day.empty() && int(day.size()) != count)
            abort();
        for (size_t k = 0; k < day.size(); ++k)
            if (day[k] < 0 || day[k] >= MINUTES_PER_DAY || day[k] % 5 != 0
                || (k > 0 && day[k] <= day[k - 1]))
                abort();
    }
    return 0;
}
