#pragma once
// One turn of one player: the screen, the news line, the turn-start economy,
// the unit cycle and the end-of-turn menu.

#include "rules/turn.h"

void take_turn(Turn& turn);
void unit_cycle(Turn& turn);
