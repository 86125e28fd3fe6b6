/*
 * Builds colour and cursor sequences as strings from PC attributes and positions; the two colour
 * forms differ only in how they write a bright foreground.
 */
#include "terminal/ansi_sequences.h"

namespace {

constexpr int kAnsiDigitOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// "\033[0" [";5"], the foreground as `bright_foreground` (";1;3" or ";9") or
// ";3", and the background.
std::string color_sequence(uint8_t attribute, const char* bright_foreground) {
    // The leading 0 clears any bold or blink left from before, so each sequence stands alone: 0x1E
    // gives 0;1;33;44 or, for the terminal form, 0;93;44.
    std::string s = "\033[0";
    if (attribute & 0x80) s += ";5";
    s += (attribute & 0x08) ? bright_foreground : ";3";
    s += static_cast<char>('0' + kAnsiDigitOfPc[attribute & 7]);
    s += ";4";
    s += static_cast<char>('0' + kAnsiDigitOfPc[(attribute >> 4) & 7]);
    s += "m";
    return s;
}

}  // namespace

int ansi_colour_digit(int pc_colour) {
    return kAnsiDigitOfPc[pc_colour & 7];
}

std::string ansi_color_sequence(uint8_t attribute) {
    return color_sequence(attribute, ";1;3");
}

std::string terminal_color_sequence(uint8_t attribute) {
    return color_sequence(attribute, ";9");
}

std::string ansi_cursor_position(int column, int row) {
    return "\033[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}
