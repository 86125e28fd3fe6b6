#pragma once
// The sysop's bulletins: the scoreboard as a BBS shows it on its bulletin menu
// (SCORES.ANS in ANSI colour, SCORES.ASC in plain text, SCORES.RIP in
// RIPscrip) and the latest news (NEWS.ASC), each headed with the date. They
// are built whole in memory from a world and the news log, without a caller;
// a name or news line shows under the same rules as on a caller's line.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "door/platform/platform.h"
#include "screens/scoreboard.h"
#include "state/calendar.h"
#include "state/hall_of_fame.h"

// One turn's news: the turn's line first, then the indented lines of that
// turn's events and spells, as the news log holds them.
struct NewsEntry {
    std::vector<std::string> lines;
};

// How many entries the news bulletin and page, and the main menu's news, show.
constexpr size_t kLatestNewsEntries = 50;
// How much of the end of EVENTS.DAT the news is taken from: the latest
// entries fit many times over.
constexpr size_t kNewsTailBytes = 64 * 1024;
// How many games the hall of fame's bulletins and page show, the latest first.
constexpr size_t kHallGamesShown = 50;

// The latest `limit` entries of the news log, newest first. `log` is the end
// of EVENTS.DAT; `whole_log` says whether it starts at the file's start (when
// it does not, its first line may be cut and is dropped, with any event lines
// whose turn line lies before the cut). A line ends at CR LF, CR or LF and
// keeps at most 255 characters.
std::vector<NewsEntry> latest_news(const std::string& log, bool whole_log, size_t limit);

// "Tuesday, 14 May 2024"; numbers out of range show as numbers.
std::string date_text(const CalendarDate& date);

std::string scores_ansi(const std::array<ScoreLine, kPlayerSlots>& lines, const CalendarDate& date);
std::string scores_text(const std::array<ScoreLine, kPlayerSlots>& lines, const CalendarDate& date);
std::string scores_rip(const std::array<ScoreLine, kPlayerSlots>& lines, const CalendarDate& date);
std::string news_text(const std::vector<NewsEntry>& news, const CalendarDate& date);

// The hall of fame (HALL.ANS, HALL.ASC): the latest kHallGamesShown games
// that ended, newest first, each with its days, how it ended and its players
// in the scoreboard's look; "No game has ended yet." before the first.
std::string hall_ansi(const std::vector<HallRecord>& records, const CalendarDate& date);
std::string hall_text(const std::vector<HallRecord>& records, const CalendarDate& date);
// Shared with the web page: the games shown, newest first; a game's title
// ("2026-11-18 to 2026-12-18: won by"); a player's line as the scoreboard
// shows it.
std::vector<HallRecord> latest_games(const std::vector<HallRecord>& records);
std::string hall_game_title(const HallRecord& record);
ScoreLine score_line_of(const HallPlayer& player);
