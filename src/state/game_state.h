#pragma once
// The whole saved game: a 50 by 50 map of squares and ten player slots, held
// in memory as one GameState and written to GAMEDAT.MAP as exactly 25,500 bytes
// (field by field, little-endian; see save_game).
//
// Coordinates: square (x, y), both 1..50; x runs west to east (screen
// columns), y north to south (screen rows). No wrap-around.

#include <array>
#include <cstdint>
#include <string>

#include "state/file_result.h"

constexpr int kMapSize = 50;
constexpr int kPlayerSlots = 10;
constexpr int kMapCellBytes = 10;
constexpr int kPlayerSlotBytes = 50;
constexpr int kGameStateBytes =
    kMapSize * kMapSize * kMapCellBytes + kPlayerSlots * kPlayerSlotBytes;
constexpr int kPlayerNameWidth = 20;
constexpr int kPlayerStatusWidth = 10;

// Terrain codes of a square.
constexpr char kTerrainLand = '.';        // open land: settlements, land units and flyers
constexpr char kTerrainWater = '~';       // ships and flyers
constexpr char kTerrainImpassable = '#';  // no unit at all; production for its neighbours
constexpr char kTerrainKeep = 'K';        // built by Settlers; Arkyn pool for its owner
constexpr char kTerrainMill = 'M';        // built by Settlers; production and growth nearby
constexpr char kTerrainRuins = '?';       // land units and flyers; no other rule
constexpr char kTerrainX = 'X';           // flyers only; two production for its neighbours
constexpr char kTerrainRazed = '-';       // what a Raze spell leaves of a Mill; flyers only

// A square's unit and a ship's cargo: none.
constexpr char kNoUnit = '-';
// Build codes beside the units: nothing, and the three studies (Social is the byte 1).
constexpr char kNoBuild = '-';
constexpr char kBuildSocial = '\x01';
constexpr char kBuildMilitary = '!';
constexpr char kBuildArkyn = '?';

struct MapCell {
    char terrain = kTerrainLand;
    char unit = kNoUnit;     // unit code
    uint8_t owner = 0;       // slot 1..10, 0 for nobody (a save file may hold anything)
    int16_t population = 0;  // settlement size, 0 for none
    int16_t production = 0;
    char cargo = kNoUnit;   // unit carried by a ship
    uint8_t moves = 0;      // moves left this turn
    char build = kNoBuild;  // what the settlement produces or studies

    bool operator==(const MapCell&) const = default;
};

struct PlayerSlot {
    std::string name = "none";  // upper case, at most 20 characters; "none" when free
    int16_t social = 0;
    int16_t military = 0;
    int16_t arcane = 0;               // the Arkyn science level
    int16_t arcane_pool = 0;          // the Arkyn pool
    std::string status = "INACTIVE";  // "ACTIVE", "INACTIVE" or "LOSER", at most 10 characters
    int16_t turns_left = 0;
    std::array<uint16_t, 4> last_played{};  // year, month, day, day of week (0 = Sunday)

    bool operator==(const PlayerSlot&) const = default;
};

struct GameState {
    // map[x - 1][y - 1] is square (x, y).
    std::array<std::array<MapCell, kMapSize>, kMapSize> map{};
    // players[n - 1] is slot n.
    std::array<PlayerSlot, kPlayerSlots> players{};

    bool operator==(const GameState&) const = default;
};

// Inside the map: both coordinates 1..50.
inline bool on_map(int x, int y) {
    return x >= 1 && x <= kMapSize && y >= 1 && y <= kMapSize;
}

// The square (x, y) of the world; the caller makes sure it is on the map.
MapCell& cell_at(GameState& world, int x, int y);
const MapCell& cell_at(const GameState& world, int x, int y);

// A square whose unit has fallen or was driven off: open land or water
// without a settlement falls to nobody; a settlement, a Keep, a Mill and any
// other ground keep their owner.
void release_open_ground(MapCell& cell);

// Slot n, 1..10, of the world; the caller makes sure n is a slot number.
PlayerSlot& player_slot(GameState& world, int n);
// Whether slot is free for the next newcomer: named exactly "none" and
// "INACTIVE", as a new world leaves it.
bool slot_is_free(const PlayerSlot& slot);
const PlayerSlot& player_slot(const GameState& world, int n);

// The save file. save_game replaces the file whole (a failure leaves the old
// one as it was); load_game answers kAbsent only when there is no file of
// that name, and leaves `world` as it was on any failure. The cause names the
// file and the reason.
GameFileResult save_game(const GameState& world, const std::string& name);
GameFileResult load_game(GameState& world, const std::string& name);

// The 25,500-byte image of a state and back; bytes beyond 25,500 are ignored,
// fewer than 25,500 give false.
std::string serialise_game(const GameState& state);
bool deserialise_game(const std::string& bytes, GameState& state);
