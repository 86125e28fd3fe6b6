#pragma once
// SEASON.DAT, beside the world in the game directory: what the season knows
// that GAMEDAT.MAP (whose format is fixed) has no room for. Text lines:
//
//   begun 20261201        the first day of the game on GAMEDAT.MAP
//   maintained 20261219   the last day the day's work was done (the purge,
//                         the season's end, the restart after a win)
//
// A line that is missing or holds no real date means "not known"; other lines
// are ignored. Written whole (a new file renamed over the old one) while the
// game's lock is held.

#include <optional>
#include <string>

#include "door/platform/platform.h"

inline constexpr const char* kSeasonFileName = "SEASON.DAT";

struct SeasonRecord {
    std::optional<CalendarDate> begun;
    std::optional<CalendarDate> maintained;
};

// The record in the file's words, and back (what cannot be read is not known).
std::string season_file_bytes(const SeasonRecord& record);
SeasonRecord parse_season_file(const std::string& bytes);

// Reads SEASON.DAT of the working directory (never through a symbolic link);
// a missing file is a record with nothing known. False, with `error` naming
// the file and the cause, when it is there and cannot be read.
bool read_season_file(SeasonRecord& record, std::string& error);
bool write_season_file(const SeasonRecord& record, std::string& error);
