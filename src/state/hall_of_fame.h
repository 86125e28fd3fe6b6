#pragma once
// HALLFAME.DAT, in the game directory: one line for every game that ended,
// appended whole under the game's lock and never rewritten. A line is fields
// separated by "|":
//
//   1|20261101|20261218|won|J|WYNN ASHFORD|12|7|250|100|20
//
//   1           the line's format
//   20261101    the game's first day, or "-" when it is not known
//   20261218    the game's last day
//   won         how it ended: "won" (a player had won), "season" (its
//               SEASON was over) or "new-game" (the sysop's --new-game)
//   then seven fields for each player it names, the winner or the leaders
//   by settlements (at most three), best first: the seat's letter, the
//   name, settlements, units, and the Social, Military and Arkyn levels.
//
// A name keeps its bytes, except that "%", "|", control bytes and bytes above
// 126 are written as "%" and two hexadecimal digits, so the file is plain
// ASCII and a line is one line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "door/platform/platform.h"

inline constexpr const char* kHallOfFameName = "HALLFAME.DAT";

struct HallPlayer {
    int seat = 1;  // 1..10
    std::string name;
    int settlements = 0;
    int units = 0;
    int16_t social = 0;
    int16_t military = 0;
    int16_t arcane = 0;  // the Arkyn level

    bool operator==(const HallPlayer&) const = default;
};

struct HallRecord {
    enum class End { kWon, kSeason, kNewGame };
    std::optional<CalendarDate> begun;
    CalendarDate ended;
    End end = End::kNewGame;
    std::vector<HallPlayer> players;  // the winner, or the leaders best first
};

// The most players a line names.
constexpr size_t kHallPlayersPerGame = 3;

// The record as its line of HALLFAME.DAT, without the line end, and back;
// false for a line that is not one whole record.
std::string hall_line(const HallRecord& record);
bool parse_hall_line(const std::string& line, HallRecord& record);

// What HALLFAME.DAT holds: its records, oldest first, and the numbers of the
// lines that were no record (left out).
struct HallOfFame {
    std::vector<HallRecord> records;
    std::vector<int> damaged_lines;
    bool whole = true;  // false: only the file's end was read (a very long file)
};

// How much of the end of HALLFAME.DAT is read: thousands of games.
constexpr size_t kHallTailBytes = 256 * 1024;

// Reads HALLFAME.DAT of the working directory, never through a symbolic
// link; no file is a hall with no records. False, with `error`, when it is
// there and cannot be read.
bool read_hall_of_fame(HallOfFame& hall, std::string& error);
// The records of the bytes of the file (`whole`: they start at its start).
HallOfFame parse_hall_of_fame(const std::string& bytes, bool whole);

// Appends a record's line (hall_line) whole, creating the file when it is
// missing.
bool append_hall_line(const std::string& line, std::string& error);
// Whether the last line of HALLFAME.DAT is `line` (a new game cut off after
// it added its old game's line must not add it twice).
bool hall_of_fame_ends_with(const std::string& line);
