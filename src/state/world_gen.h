#pragma once
// A new world: base terrain, blocks, banded land with marks, unowned
// settlements and ten empty player slots, all from the fixed random sequence.

#include <cstdint>

void generate_world();
// The same, with the random generator started from `seed` first: seed 0 is
// the world every fresh installation makes (the generator's first draws),
// and another seed gives another map from the same rules.
void generate_world_from_seed(uint32_t seed);
void paint_block(char terrain, int16_t centre_x, int16_t centre_y, int16_t radius);
