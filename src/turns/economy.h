#pragma once
// What happens to a player's realm at the start of each of their turns.

#include <cstdint>

void turn_start_economy(int16_t player);
int moves_for_unit(char unit);
int16_t keep_yield(int16_t arcane);
void settlement_revolt(int x, int y);
void settlement_unrest(int x, int y);
