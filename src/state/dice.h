#pragma once
// All chance in the game: one linear congruential generator whose seed is 0
// when the program starts, so every run draws the same sequence, and the dice
// roller that reads expressions such as "3d10" and "1d6".

#include <cstdint>
#include <string>
#include <vector>

// The generator's state, and the values a test chose for the next draws.
struct Dice {
    uint32_t seed = 0;
    // Each draw while chosen values remain returns the next one (modulo the
    // draw's range) in place of the generator's value. The seed still steps,
    // so the sequence after them is the one an unscripted run would draw.
    std::vector<uint16_t> chosen;
    size_t next_chosen = 0;
};

// The dice of this process: one call is one process, so the sequence runs
// from seed 0 across every visit of the call.
Dice& process_dice();

// Returns 0..n-1 from the next step of the generator (0 when n is 0, which
// steps the seed and takes no chosen value).
int random_below(Dice& dice, uint16_t n);
int random_below(uint16_t n);

// The generator's seed, for tests that put it at a known point.
uint32_t random_seed();
void set_random_seed(uint32_t seed);

// The sum of the dice, or -1 when the expression has no "d".
int16_t roll_dice(Dice& dice, const std::string& expression);
int16_t roll_dice(const std::string& expression);

// Adds with the wrap of the game's 16-bit numbers.
void add_to(int16_t& value, int16_t amount);
