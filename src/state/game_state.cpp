#include "state/game_state.h"

#include <cstdlib>

// A coordinate or slot outside the world is a bug in the game itself, never
// the save file's: the program stops at once.
const MapCell& cell_at(const GameState& world, int x, int y) {
    if (!on_map(x, y)) std::abort();
    return world.map[x - 1][y - 1];
}

MapCell& cell_at(GameState& world, int x, int y) {
    if (!on_map(x, y)) std::abort();
    return world.map[x - 1][y - 1];
}

const PlayerSlot& player_slot(const GameState& world, int n) {
    if (n < 1 || n > kPlayerSlots) std::abort();
    return world.players[n - 1];
}

PlayerSlot& player_slot(GameState& world, int n) {
    if (n < 1 || n > kPlayerSlots) std::abort();
    return world.players[n - 1];
}

void release_open_ground(MapCell& cell) {
    if (cell.population == 0 && (cell.terrain == kTerrainWater || cell.terrain == kTerrainLand))
        cell.owner = 0;
}

bool slot_is_free(const PlayerSlot& slot) {
    return slot.name == "none" && slot.status == "INACTIVE";
}
