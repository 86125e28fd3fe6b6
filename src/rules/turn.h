#pragma once
// One player's turn as the rules see it: the world it changes, the dice it
// rolls, who plays, and the view that shows the caller what happens.

#include <cstdint>

#include "rules/turn_view.h"
#include "state/dice.h"
#include "state/game_state.h"

struct Turn {
    TurnView& view;
    GameState& world;
    Dice& dice;
    int16_t player;
};
