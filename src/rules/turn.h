#pragma once
// One player's turn as the rules see it: who plays, and the view that shows
// the caller what happens.

#include <cstdint>

#include "rules/turn_view.h"

struct Turn {
    TurnView& view;
    int16_t player;
};
