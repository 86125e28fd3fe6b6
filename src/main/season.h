#pragma once
// The day's work of a season, as the settings ask for it:
//
//   RESTART-ON-WIN YES  a game a player has won ends, and a new one begins
//   SEASON days         a game that old ends, and a new one begins
//   PURGE days          a seat whose last turn is older than that is freed
//
// A game that ends goes to the hall of fame and makes way for a new world
// whose seed is the day's date (20261218), so every season has a new map;
// nothing else is done that day. A season is never ended while no seat is
// taken: it begins again that day instead. The door does the day's work at
// the first start of a day (the first that finds the game's lock free), the
// sysop's --maintain whenever it runs, the bulletins after it.

#include <string>
#include <vector>

#include "door/call/call_info.h"
#include "door/platform/platform.h"
#include "main/sysop_outcome.h"

// Whether the settings ask for any day's work.
bool days_work_wanted(const DoorSettings& settings);

enum class DaysWork {
    kOncePerDay,  // the door's start: nothing when SEASON.DAT says it was done today
    kNow,         // --maintain: whatever was done before
};

// Does the day's work on the game in the working directory, the game's lock
// held by the caller. `steps` gets a line (code page 437) for each thing done,
// for the call log. A failure leaves the game whole as it was before the step
// that failed.
Outcome do_days_work(const DoorSettings& settings, const CalendarDate& today, DaysWork when,
                     std::vector<std::string>& steps);

// The seed of a season that begins on `date`: the date as a number, 20261218.
uint32_t season_seed(const CalendarDate& date);
