/*
 * Supplies local wall-clock date and time, a sleep, and a monotonic millisecond count for
 * measuring intervals.
 */
#include "door/platform/linux_clock.h"

#include <time.h>

#include "door/platform/linux_io.h"

namespace {
struct tm local_now() {
    time_t now = time(nullptr);
    struct tm parts {};
    localtime_r(&now, &parts);
    return parts;
}
}  // namespace

int32_t LinuxClock::seconds_since_midnight() {
    struct tm parts = local_now();
    // A leap second (60) counts as 59, so the result never exceeds 86399.
    return parts.tm_hour * 3600 + parts.tm_min * 60 + (parts.tm_sec > 59 ? 59 : parts.tm_sec);
}

CalendarDate LinuxClock::today() {
    struct tm parts = local_now();
    return CalendarDate{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_wday};
}

void LinuxClock::sleep_ms(int milliseconds) {
    if (milliseconds <= 0) return;
    struct timespec wait = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    // nanosleep stores the time left in wait, so a signal doesn't restart the full pause.
    while (nanosleep(&wait, &wait) != 0) {
    }
}

int64_t LinuxClock::milliseconds() {
    return io_monotonic_ms();
}
