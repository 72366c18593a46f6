#pragma once

// Times of day as the user types them into the schedule, and the times of
// a day spread evenly. Plain functions, no toolkit: they are fuzzed alone.

#include <string>
#include <vector>

constexpr int MINUTES_PER_DAY = 24 * 60;

// "8", "14", "930", "0800", "9:30", "09.30", spaces around allowed: the
// minutes since midnight, or -1 for anything that is not a time of day.
int time_entry_minutes(const std::string &text);

// `count` times from `first` to `last` (minutes since midnight), evenly
// apart and rounded to 5 minutes; only `first` for a count of 1. Empty
// when they would not be `count` different times in that order.
std::vector<int> spread_minutes(int first, int last, int count);
