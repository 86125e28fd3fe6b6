#pragma once
// The main menu's V: the current scenario, every slot's cities, armies and titles.
// The lines are also what the sysop's bulletins and web pages show.

#include <array>
#include <string>
#include <vector>

#include "state/game_state.h"

struct Session;

// One slot's line of the scoreboard, counted fresh from a world.
struct ScoreLine {
    enum class Kind {
        kNotActive,  // a free slot: "NOT ACTIVE"
        kDefeated,   // a player with no cities and no armies: "DEFEATED!"
        kFull,       // a player's counts and titles
    };
    Kind kind = Kind::kNotActive;
    int slot = 0;      // 1..10
    std::string name;  // as stored: the writer of each form makes it safe to show
    int cities = 0;    // squares with a settlement
    int armies = 0;    // squares with a unit (a ship with its cargo is one)
    // The scoreboard's titles by science level, without trailing blanks.
    const char* social_title = "";
    const char* military_title = "";
    const char* arkyn_title = "";
};

std::array<ScoreLine, kPlayerSlots> score_lines(const GameState& state);

// The Player column of the text forms (V in ANSI, the text bulletins): a
// name of 20 characters ends in column 28 and a blank stands before the
// Cities column at 30.
constexpr int kScoreNameColumn = 9;

// The slot's flag icon, "TWFL01" to "TWFL10".
std::string flag_icon(int slot);

// The scoreboard's RIPscrip lines, each a whole command line: the opening
// (reset, the title's font and colour), then the table of headings and the
// ten slots' lines in the body's font.
std::vector<std::string> scoreboard_rip_opening();
std::vector<std::string> scoreboard_rip_table(const std::array<ScoreLine, kPlayerSlots>& lines);

void show_scoreboard(Session& session, const GameState& world);
