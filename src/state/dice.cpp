#include "state/dice.h"

// Placeholder until the dice land.
static uint32_t seed = 0;
int random_below(uint16_t n) {
    return n == 0 ? 0 : static_cast<int>(seed++ % n);
}
uint32_t random_seed() {
    return seed;
}
void set_random_seed(uint32_t value) {
    seed = value;
}
int16_t roll_dice(const std::string&) {
    return 1;
}
void add_to(int16_t& value, int16_t amount) {
    value = static_cast<int16_t>(value + amount);
}
std::string upper_string(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}
std::string int_to_string(int value) {
    return std::to_string(value);
}
