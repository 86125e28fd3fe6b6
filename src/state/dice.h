#pragma once
// All chance in the game: one linear congruential generator whose seed is 0
// when the program starts, so every run draws the same sequence, and the dice
// roller that reads expressions such as "3d10" and "1d6".

#include <cstdint>
#include <string>

// upper_string and int_to_string, which the game reaches through here too.
#include "door/text_convert.h"

// Returns 0..n-1 from the next step of the generator (0 when n is 0).
int random_below(uint16_t n);

// The generator's seed, for tests that put it at a known point.
uint32_t random_seed();
void set_random_seed(uint32_t seed);

// The sum of the dice, or -1 when the expression has no "d".
int16_t roll_dice(const std::string& expression);

// Adds with the wrap of the game's 16-bit numbers.
void add_to(int16_t& value, int16_t amount);
