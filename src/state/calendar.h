#pragma once
// Days of the calendar, for the ages the season counts: how many days lie
// between a player's last turn and today, or between a game's first day and
// today. Dates are the local dates of the machine's clock.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "door/platform/platform.h"

// A real day: a month 1..12 and a day that month has, in the years 1..9999.
bool is_real_date(int year, int month, int day);

// The number of the day, counted from 1 January 1970 (earlier days are
// negative); only for a real date.
int64_t day_number(const CalendarDate& date);

// The day `number` as a date, with its day of the week.
CalendarDate date_of_day(int64_t number);

// A player's last turn as a seat keeps it (year, month, day, day of week);
// nothing when the seat holds no real date (a seat that never played, or a
// save that holds anything at all).
std::optional<CalendarDate> last_turn_date(const std::array<uint16_t, 4>& last_played);

// "2024-05-14", as the kept games' names and the bulletins' pages write a date.
std::string iso_date_text(const CalendarDate& date);

// "20261218", as the season's files and the hall of fame write a date, and
// back; nothing for a text that is no real date in that form.
std::string compact_date_text(const CalendarDate& date);
std::optional<CalendarDate> parse_compact_date(const std::string& text);
