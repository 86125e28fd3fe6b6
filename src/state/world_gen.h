#pragma once
// A new world: base terrain, blocks, banded land with marks, unowned
// settlements and ten empty player slots, all from the fixed random sequence.

#include <cstdint>

#include "state/dice.h"
#include "state/game_state.h"

// The world made with the dice as they stand.
void generate_world(GameState& world, Dice& dice);
// The same, with dice of their own started from `seed`: seed 0 is the world
// every fresh installation makes (the generator's first draws), and another
// seed gives another map from the same rules.
void generate_world_from_seed(GameState& world, uint32_t seed);
void paint_block(GameState& world, char terrain, int16_t centre_x, int16_t centre_y,
                 int16_t radius);
