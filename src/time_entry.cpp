#include "time_entry.h"

static bool all_digits(const std::string &s)
{
    for (const char c : s)
        if (c < '0' || c > '9')
            return false;
    return !s.empty();
}

static int to_minutes(const std::string &hours, const std::string &minutes)
{
    if (hours.size() > 2 || minutes.size() != 2 || !all_digits(hours) || !all_digits(minutes))
        return -1;
    const int h = std::stoi(hours);
    const int m = std::stoi(minutes);
    return h < 24 && m < 60 ? h * 60 + m : -1;
}

int time_entry_minutes(const std::string &text)
{
    const size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos)
        return -1;
    const std::string s = text.substr(begin, text.find_last_not_of(' ') + 1 - begin);
    const size_t separator = s.find_first_of(":.");
    if (separator != std::string::npos)
        return to_minutes(s.substr(0, separator), s.substr(separator + 1));
    // Without a separator the last two of three or four digits are minutes.
    if (s.size() <= 2)
        return to_minutes(s, "00");
    return to_minutes(s.substr(0, s.size() - 2), s.substr(s.size() - 2));
}

// To the nearest 5 minutes, but never past the last minute of the day.
static int round_to_5(int minutes)
{
    const int rounded = (minutes + 2) / 5 * 5;
    return rounded < MINUTES_PER_DAY ? rounded : rounded - 5;
}

static bool is_time(int minutes)
{
    return minutes >= 0 && minutes < MINUTES_PER_DAY;
}

static DayTimes refused(DayRefusal why)
{
    return {{}, why};
}

DayTimes spread_day(int first, int last, int count, int calls)
{
    if (count < 1 || !is_time(first) || !is_time(last))
        return refused(DayRefusal::bad_value);
    if (count > calls)
        return refused(DayRefusal::too_many);
    if (count == 1)
        return {{round_to_5(first)}, DayRefusal::none};
    if (last == first)
        return refused(DayRefusal::same_time);
    const bool overnight = last < first;
    const int span = overnight ? last + MINUTES_PER_DAY - first : last - first;
    // Five minutes apart at least, or rounding could make two times one.
    if (span < 5 * (count - 1))
        return refused(DayRefusal::too_close);
    std::vector<int> out;
    const int steps = count - 1;
    // Counted on from the first day's midnight; the times stay within 24
    // hours of the first, so that the last never comes round to it.
    int limit = MINUTES_PER_DAY;
    int previous = -1;
    for (int k = 0; k < count; ++k) {
        // first + span * k / steps, to the nearest 5 minutes.
        const long exact = long(first) * steps + long(span) * k;
        int rounded = int((2 * exact + 5 * steps) / (10 * steps) * 5);
        if (rounded >= limit)
            rounded = limit - 5;
        if (rounded <= previous)
            return refused(DayRefusal::too_close);
        if (k == 0 && overnight)
            limit = rounded + MINUTES_PER_DAY;
        previous = rounded;
        out.push_back(rounded % MINUTES_PER_DAY);
    }
    return {out, DayRefusal::none};
}

DayTimes every_hours(int first, int hours, int count, int calls)
{
    if (count < 1 || !is_time(first) || hours < 1 || hours > 23)
        return refused(DayRefusal::bad_value);
    if (count > calls)
        return refused(DayRefusal::too_many);
    if (60LL * hours * (count - 1) >= MINUTES_PER_DAY)
        return refused(DayRefusal::past_a_day);
    std::vector<int> out;
    for (int k = 0; k < count; ++k)
        out.push_back((first + k * hours * 60) % MINUTES_PER_DAY);
    return {out, DayRefusal::none};
}

std::vector<int> spread_minutes(int first, int last, int count)
{
    return spread_day(first, last, count, count).minutes;
}
