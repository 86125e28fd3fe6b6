#pragma once
// One turn of one player: the screen, the news line, the turn-start economy,
// the unit cycle and the end-of-turn menu.

#include <cstdint>

void take_turn(int16_t player);
void unit_cycle(int16_t player);
