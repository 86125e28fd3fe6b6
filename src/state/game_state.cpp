#include "state/game_state.h"

#include <cstdlib>

GameState game;
int16_t current_player = 0;
bool rip_mode = false;

MapCell& cell_at(int x, int y) {
    if (!on_map(x, y)) std::abort();  // a coordinate bug in the game itself, never the save file
    return game.map[x - 1][y - 1];
}

PlayerSlot& player_slot(int n) {
    if (n < 1 || n > kPlayerSlots) std::abort();
    return game.players[n - 1];
}

void reset_game_state() {
    game = GameState{};
    current_player = 0;
    rip_mode = false;
}
