#pragma once
// One player's turn as the rules see it: the world it changes, the dice it
// rolls, the news it makes, who plays, and the view that shows the caller
// what happens. The news stays in memory until the main line saves the turn.

#include <cstdint>

#include "rules/turn_view.h"
#include "state/dice.h"
#include "state/game_state.h"
#include "state/news_log.h"

struct Turn {
    TurnView& view;
    GameState& world;
    Dice& dice;
    NewsLog& news;
    int16_t player;
};
