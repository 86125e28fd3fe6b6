#pragma once
// The caller's time: the minutes on since the door started and the minutes
// left of the call's time limit, on the door's clock. The clock counts seconds
// since midnight, so a span that crosses midnight counts on into the next day.

#include <cstdint>

struct Session;

// The seconds from `mark` to `now`, both seconds since midnight; a `now`
// before `mark` is on the next day.
int32_t seconds_between(int32_t mark, int32_t now);

int minutes_on(const Session& session);
int time_left(const Session& session);
