/*
 * Derives the caller's minutes afresh from the platform clock at each call.
 */
#include "door/io/time_left.h"

#include "door/platform/platform.h"
#include "door/session.h"

namespace {
constexpr int32_t kSecondsPerDay = 86400;
}  // namespace

int32_t seconds_between(int32_t mark, int32_t now) {
    // From 86390 to 20, across midnight, gives 20 - 86390 + 86400 = 30.
    return now - mark + (now < mark ? kSecondsPerDay : 0);
}

int minutes_on(const Session& session) {
    return seconds_between(session.input.start_seconds, platform.clock->seconds_since_midnight()) /
           60;
}

int time_left(const Session& session) {
    return session.call.time_limit - minutes_on(session);
}
