#pragma once
// The command loop for one unit, and what Settlers build.

#include <cstdint>

#include "rules/turn.h"

// The unit of `player` on (x, y) takes its orders; x and y name the square
// where its orders ended.
void unit_orders(Turn& turn, int16_t& x, int16_t& y);
void found_settlement(Turn& turn, int x, int y);
void build_keep(Turn& turn, int x, int y);
void build_mill(Turn& turn, int x, int y);
