/*
 * Capitalises by ASCII range instead of asking the locale, so comparisons do not vary between
 * systems.
 */
#include "door/call/text_convert.h"

std::string upper_string(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string int_to_string(int value) {
    return std::to_string(value);
}
