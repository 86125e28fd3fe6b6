#pragma once
// What happens to a player's realm at the start of each of their turns.

#include <cstdint>

#include "state/dice.h"
#include "state/game_state.h"
#include "state/news_log.h"

// The random events at its end add their lines to `news`.
void turn_start_economy(GameState& world, Dice& dice, int16_t player, NewsLog& news);
int moves_for_unit(char unit);
int16_t keep_yield(int16_t arcane);
void settlement_revolt(GameState& world, int x, int y);
void settlement_unrest(GameState& world, Dice& dice, int x, int y);
