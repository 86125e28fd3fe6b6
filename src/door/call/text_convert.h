#pragma once
// Small text conversions shared by the door and the game: names and settings
// compared in capitals, numbers shown as decimal text.

#include <string>

// The text with a..z in capitals; every other byte (code page 437 letters
// included) stays as it is.
std::string upper_string(const std::string& text);
std::string int_to_string(int value);
