#pragma once
// Ogres desert, Paladins convert, Dire Wolves and Drakes frighten: the events
// at the end of the turn-start processing.

#include <cstdint>

#include "state/dice.h"
#include "state/game_state.h"
#include "state/news_log.h"

// Each event adds its line to `news`.
void random_events(GameState& world, Dice& dice, int16_t player, NewsLog& news);
