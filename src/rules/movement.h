#pragma once
// The keypad directions, who may enter which square, moving, and ships'
// loading and unloading.

#include <cstdint>

#include "rules/turn.h"

struct Direction {
    char key;
    int dx, dy;
};

// "7", "8", "9", "4", "6", "1", "2", "3" in the order they are offered.
extern const Direction kDirections[8];
// The direction of a key, or null when the key is not a direction.
const Direction* direction_for_key(char key);

// The unit on the square spends one of its moves (none left: nothing).
void take_one_move(MapCell& cell);

bool can_enter(const GameState& world, int x, int y, char unit, int16_t player);
void move_unit(GameState& world, int16_t player, int16_t& x, int16_t& y, int dx, int dy, char unit);
// Which way a ship's load goes: from a square onto the ship, or off it.
enum class Transfer { kLoad = 1, kUnload = 2 };

// Whether the square at (x, y) can give a load (a unit of the player on open
// land or in a settlement) or take one (empty open land or an empty
// settlement, whoever owns it). Any other value of `way`: never.
bool transfer_square_ok(const GameState& world, Transfer way, int x, int y, int16_t player);
// The ship on (x, y) takes its load from a neighbouring square, or puts it
// down on one; Cancel spends nothing.
void load_ship(Turn& turn, int x, int y);
void unload_ship(Turn& turn, int x, int y);
