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

std::vector<int> spread_minutes(int first, int last, int count)
{
    if (count < 1 || first < 0 || first >= MINUTES_PER_DAY || last < 0 || last >= MINUTES_PER_DAY)
        return {};
    if (count == 1)
        return {round_to_5(first)};
    // Five minutes apart at least, or rounding could make two times one.
    if (last - first < 5 * (count - 1))
        return {};
    std::vector<int> out;
    const int steps = count - 1;
    for (int k = 0; k < count; ++k) {
        // first + (last - first) * k / steps, to the nearest 5 minutes.
        const long exact = long(first) * steps + long(last - first) * k;
        int rounded = int((2 * exact + 5 * steps) / (10 * steps) * 5);
        if (rounded >= MINUTES_PER_DAY)
            rounded -= 5;
        if (!out.empty() && rounded <= out.back())
            return {};
        out.push_back(rounded);
    }
    return out;
}
