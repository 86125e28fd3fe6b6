#pragma once
// A small world of three players for the sysop's bulletins and pages, and a
// news log of their turns. One name is hostile: markup, an entity, RIPscrip's
// command characters and an escape byte, as a drop file may hand them over.

#include <string>

#include "door/platform/platform.h"
#include "state/game_state.h"

// "<SCRIPT>&LT;|!" ESC "[2J": what no bulletin or page may pass on as it is.
inline const std::string kHostileName = "<SCRIPT>&LT;|!\x1b[2J";
// A name with a code page 437 letter (byte 0x8E, an A with two dots).
inline const std::string kAccentedName = "BR\x8ENNA";

inline const CalendarDate kBulletinDate{2024, 5, 14, 2};

// Slot 1 holds three cities and two armies (one a loaded ship), slot 2 (the
// hostile name) a town and a knight with top titles, slot 3 nothing any more.
inline GameState three_player_world() {
    GameState state;
    auto join = [&state](int slot, const std::string& name, int social, int military, int arkyn) {
        PlayerSlot& p = state.players[slot - 1];
        p.name = name;
        p.status = "ACTIVE";
        p.social = static_cast<int16_t>(social);
        p.military = static_cast<int16_t>(military);
        p.arcane = static_cast<int16_t>(arkyn);
    };
    auto own = [&state](int x, int y, int owner) -> MapCell& {
        MapCell& cell = state.map[x - 1][y - 1];
        cell.owner = static_cast<uint8_t>(owner);
        return cell;
    };
    join(1, "ALDRIC THE BOLD", 120, 30, 0);
    join(2, kHostileName, 2500, 2499, 1000);
    join(3, kAccentedName, 5, 0, 19);
    state.players[2].status = "LOSER";
    own(10, 10, 1).population = 120;
    own(11, 10, 1).population = 50;
    own(12, 10, 1).population = 1;
    own(10, 11, 1).unit = 'k';
    MapCell& ship = own(20, 20, 1);
    ship.terrain = '~';
    ship.unit = 'g';
    ship.cargo = 'i';
    own(30, 30, 2).population = 300;
    own(31, 30, 2).unit = 'k';
    own(40, 40, 3).terrain = 'K';  // an emptied Keep counts for nothing here
    return state;
}

// Three turns with their events and a spell, oldest first, CR LF lines.
inline const std::string kNewsLog =
    "ALDRIC THE BOLD is taking his turn.\r\n"
    "  An Ogre Rebels!\r\n" +
    kHostileName +
    " is taking his turn.\r\n"
    " A Raze spell has been cast!\r\n"
    "  An Army is Converted!\r\n"
    "BR\x8ENNA is taking his turn.\r\n";
