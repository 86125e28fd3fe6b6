/*
 * Writes the day's turns into a screen line and takes up the change in length from the blanks that
 * follow. fill_screen_fields() works from left to right, measuring each replacement against the
 * field's length. keep_width() changes only what lies after the inserted words, so the position
 * where the next search starts stays valid.
 */
#include "door/call/screen_fields.h"

#include <array>

namespace {

constexpr const char* kTurnsField = "@TURNS@";

// Gives up `growth` blanks of the first run of two or more blanks at or
// after `from` (keeping one), or adds -`growth` blanks to it.
void keep_width(std::string& line, size_t from, long growth) {
    for (size_t at = from; at + 1 < line.size(); ++at) {
        if (line[at] != ' ' || line[at + 1] != ' ') continue;
        size_t end = at;
        while (end < line.size() && line[end] == ' ') ++end;
        if (growth < 0) {
            line.insert(at, static_cast<size_t>(-growth), ' ');
        } else {
            size_t spare = end - at - 1;
            // With 3 turns the field's 7 characters become the 11 of "three turns", a growth of 4:
            // a run of six blanks shrinks to two, but a run of three can give only two, and the
            // line ends two wider.
            line.erase(at, growth < static_cast<long>(spare) ? static_cast<size_t>(growth) : spare);
        }
        return;
    }
}

}  // namespace

std::string turns_in_words(int turns) {
    static constexpr std::array<const char*, 9> kWords = {
        "one", "two", "three", "four", "five", "six", "seven", "eight", "nine",
    };
    std::string number = turns >= 1 && turns <= 9 ? kWords[turns - 1] : std::to_string(turns);
    return number + (turns == 1 ? " turn" : " turns");
}

std::string fill_screen_fields(const std::string& line, int turns_per_day) {
    size_t at = line.find(kTurnsField);
    if (at == std::string::npos) return line;
    const std::string words = turns_in_words(turns_per_day);
    const size_t field_length = std::char_traits<char>::length(kTurnsField);
    std::string filled = line;
    while (at != std::string::npos) {
        filled.replace(at, field_length, words);
        keep_width(filled, at + words.size(),
                   static_cast<long>(words.size()) - static_cast<long>(field_length));
        at = filled.find(kTurnsField, at + words.size());
    }
    return filled;
}
