#pragma once

// Times of day as the user types them into the schedule, and the times of
// a day spread evenly. Plain functions, no toolkit: they are fuzzed alone.

#include <string>
#include <vector>

constexpr int MINUTES_PER_DAY = 24 * 60;

// "8", "14", "930", "0800", "9:30", "09.30", spaces around allowed: the
// minutes since midnight, or -1 for anything that is not a time of day.
int time_entry_minutes(const std::string &text);

// Why a day's times were not given.
enum class DayRefusal {
    none,
    bad_value, // not a time of day, no calls, or hours out of 1..23
    too_many, // more times than the box has calls
    same_time, // the first and the last time are one, for two times or more
    too_close, // less than 5 minutes for each gap between two times
    past_a_day, // the last time 24 hours or more after the first
};

// A box's times in call order, each as minutes since midnight, or none and
// the reason why.
struct DayTimes
{
    std::vector<int> minutes;
    DayRefusal refusal = DayRefusal::none;
};

// `count` times from `first` to `last`, evenly apart and rounded to 5
// minutes, for a box of `calls` calls; only `first` for a count of 1. A
// last time before the first is on the next day: the times go on past
// midnight.
DayTimes spread_day(int first, int last, int count, int calls);

// `count` times from `first`, `hours` apart (1 to 23), for a box of `calls`
// calls; past midnight they go on into the next day, up to 24 hours after
// the first.
DayTimes every_hours(int first, int hours, int count, int calls);

// The times of spread_day() for a box of `count` calls; empty when refused.
std::vector<int> spread_minutes(int first, int last, int count);
