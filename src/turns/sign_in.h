#pragma once
// Player sign-in and the daily turn allowance (the main menu's G).

#include <cstdint>
#include <string>

void enter_game();
bool player_known(const std::string& name);
int16_t find_player(const std::string& name);
int16_t join_game();
void init_player_slot(int16_t slot);
bool player_alive(int16_t slot);
bool game_won(int16_t slot);
bool turn_available(int16_t slot);
