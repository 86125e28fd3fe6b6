/*
 * Converts between dates and a running day number, so that ages are plain subtractions. Dates from
 * a save or a text are checked with is_real_date, then sent through day_number and back through
 * date_of_day, which fills in the day of the week.
 */
#include "state/calendar.h"

#include <cstdio>

namespace {

// 2000 is a leap year, 1900 is not.
bool leap_year(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap_year(year) ? 29 : kDays[month - 1];
}

}  // namespace

// The month is tested before days_in_month uses it as an index.
bool is_real_date(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= days_in_month(year, month);
}

// The days of the proleptic Gregorian calendar, counted in eras of 400 years
// from 1 March of year 0, so that a leap day is the last day of its year.
int64_t day_number(const CalendarDate& date) {
    // January and February belong to the year before, as its last months.
    int64_t year = date.year - (date.month <= 2 ? 1 : 0);
    int64_t era = (year >= 0 ? year : year - 399) / 400;
    int64_t year_of_era = year - era * 400;
    int64_t month = date.month > 2 ? date.month - 3 : date.month + 9;
    // Gives the days before the month, counted from March: April is month 1, and 155 / 5 = 31.
    int64_t day_of_year = (153 * month + 2) / 5 + date.day - 1;
    int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // 1 March 2000 starts era 5: 5 * 146097 - 719468 = 11017.
    return era * 146097 + day_of_era - 719468;
}

CalendarDate date_of_day(int64_t number) {
    int64_t z = number + 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t day_of_era = z - era * 146097;
    // Takes out the leap days before dividing, so the era's last day, 146096, still falls in year
    // 399.
    int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    int64_t month = (5 * day_of_year + 2) / 153;
    CalendarDate date;
    date.day = static_cast<int>(day_of_year - (153 * month + 2) / 5 + 1);
    date.month = static_cast<int>(month < 10 ? month + 3 : month - 9);
    date.year = static_cast<int>(year_of_era + era * 400 + (date.month <= 2 ? 1 : 0));
    // 1 January 1970 was a Thursday.
    int64_t weekday = (number + 4) % 7;
    // The remainder is negative before 1970: day -5 gives -1, which becomes 6, Saturday.
    date.day_of_week = static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
    return date;
}

std::optional<CalendarDate> last_turn_date(const std::array<uint16_t, 4>& last_played) {
    if (!is_real_date(last_played[0], last_played[1], last_played[2])) return std::nullopt;
    // The stored day of the week is ignored and worked out anew.
    return date_of_day(day_number({last_played[0], last_played[1], last_played[2], 0}));
}

std::string compact_date_text(const CalendarDate& date) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.year, date.month, date.day);
    return text;
}

std::optional<CalendarDate> parse_compact_date(const std::string& text) {
    if (text.size() != 8) return std::nullopt;
    int value[3] = {0, 0, 0};
    const int widths[3] = {4, 2, 2};
    size_t at = 0;
    for (int part = 0; part < 3; ++part)
        for (int i = 0; i < widths[part]; ++i, ++at) {
            // Digits only: a sign or blank fails.
            if (text[at] < '0' || text[at] > '9') return std::nullopt;
            value[part] = value[part] * 10 + (text[at] - '0');
        }
    if (!is_real_date(value[0], value[1], value[2])) return std::nullopt;
    return date_of_day(day_number({value[0], value[1], value[2], 0}));
}

std::string iso_date_text(const CalendarDate& date) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}
