/*
 * Implements Clock with local calendar time, a signal-tolerant sleep and monotonic milliseconds.
 */
#pragma once
#include "door/platform/platform.h"

class LinuxClock : public Clock {
  public:
    int32_t seconds_since_midnight() override;
    CalendarDate today() override;
    void sleep_ms(int milliseconds) override;
    int64_t milliseconds() override;
};
