#pragma once
// All chance in the game: one linear congruential generator whose seed starts
// at 0 (the main line makes the call's dice once, never from the clock), so
// every call draws the same sequence, and the dice roller that reads
// expressions such as "3d10" and "1d6".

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

// Returns 0..n-1 from the next step of the generator (0 when n is 0, which
// steps the seed and takes no chosen value).
int random_below(Dice& dice, uint16_t n);

// The sum of the dice, or -1 when the expression has no "d".
int16_t roll_dice(Dice& dice, const std::string& expression);

// Adds with the wrap of the game's 16-bit numbers.
void add_to(int16_t& value, int16_t amount);
