#include "state/game_state.h"

// Placeholder until the save file lands.
bool file_exists(const std::string&) {
    return true;
}
void save_game(const std::string&) {}
void load_game(const std::string&) {}
std::string serialise_game(const GameState&) {
    return std::string(kGameStateBytes, '\0');
}
bool deserialise_game(const std::string&, GameState&) {
    return false;
}
