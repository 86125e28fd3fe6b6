#include "state/dice.h"

namespace {

// The value of a count or side part of a dice expression: an optional sign
// and decimal digits, nothing else. Anything that is not such a number (an
// empty part, a letter, a blank, a value outside -32768..32767) counts as 0,
// so "xd6" rolls no dice and "2dx" rolls two dice that can only show 1.
int dice_number(const std::string& text) {
    size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    if (at == text.size()) return 0;
    int value = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') return 0;
        value = value * 10 + (text[at] - '0');
        if (value > 32768) return 0;
    }
    if (negative) value = -value;
    if (value > 32767) return 0;
    return value;
}

}  // namespace

int random_below(Dice& dice, uint16_t n) {
    dice.seed = dice.seed * 134775813u + 1u;
    if (n == 0) return 0;
    if (dice.next_chosen < dice.chosen.size()) return dice.chosen[dice.next_chosen++] % n;
    return static_cast<int>((dice.seed >> 16) % n);
}

int16_t roll_dice(Dice& dice, const std::string& expression) {
    size_t letter = expression.find('d');
    if (letter == std::string::npos) letter = expression.find('D');
    if (letter == std::string::npos) return -1;

    int count = letter == 0 ? 1 : dice_number(expression.substr(0, letter));
    int sides = letter + 1 == expression.size() ? 6 : dice_number(expression.substr(letter + 1));
    // Fewer than one side: each die draws from the generator and shows 1.
    uint16_t die = sides > 0 ? static_cast<uint16_t>(sides) : 0;

    int total = 0;  // at most 32,767 dice of 32,767 sides: well inside int
    for (int i = 0; i < count; ++i) total += random_below(dice, die) + 1;
    return static_cast<int16_t>(total);
}

void add_to(int16_t& value, int16_t amount) {
    value = static_cast<int16_t>(static_cast<int>(value) + amount);
}
