/*
 * Splits a sequence's parameter text into clamped numbers in one pass, each slot holding -1 until
 * its first digit arrives.
 */
#include "terminal/ansi_parameters.h"

bool is_ansi_digit(uint8_t c) {
    return c >= '0' && c <= '9';
}

bool is_ansi_parameter_byte(uint8_t c) {
    return is_ansi_digit(c) || c == ';';
}

AnsiParameters::AnsiParameters(std::string_view text) {
    if (text.empty()) return;
    count_ = 1;
    values_[0] = -1;
    for (char byte : text) {
        auto c = static_cast<uint8_t>(byte);
        if (!is_ansi_digit(c)) {
            if (count_ == kCapacity) return;
            values_[count_++] = -1;
            continue;
        }
        int16_t& value = values_[count_ - 1];
        int digit = c - '0';
        if (value < 0) {
            value = static_cast<int16_t>(digit);
        } else if (value < kNumberLimit) {
            // value is below 9999 here, so grown is at most 99989 and is clamped before it is
            // narrowed: 1234 and then 5 gives 9999.
            int grown = value * 10 + digit;
            value = static_cast<int16_t>(grown > kNumberLimit ? kNumberLimit : grown);
        }
    }
}
