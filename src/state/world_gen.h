#pragma once
// A new world: base terrain, blocks, banded land with marks, unowned
// settlements and ten empty player slots, all from the fixed random sequence.

#include <cstdint>

void generate_world();
void paint_block(char terrain, int16_t centre_x, int16_t centre_y, int16_t radius);
