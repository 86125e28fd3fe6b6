#pragma once
// The command loop for one unit, and what Settlers build.

#include <cstdint>

// The unit of `player` on (x, y) takes its orders; x and y name the square
// where its orders ended.
void unit_orders(int16_t player, int16_t& x, int16_t& y);
void found_settlement(int16_t player, int x, int y);
void build_keep(int16_t player, int x, int y);
void build_mill(int16_t player, int x, int y);
