#pragma once
// The fields a screen file or an instruction page may hold, filled in as each
// line goes out, so that what the shipped screens say follows the game's
// settings:
//
//   @TURNS@   the day's turns in words: "three turns", "one turn" (TURNS 1)
//
// A line that grows or shrinks by a field keeps its width where it can: the
// first run of two or more blanks after the field gives up or takes the
// difference (keeping one blank), so the right edge of a framed ANSI line
// stays where it was. A line without a field is left exactly as it is.

#include <string>

std::string fill_screen_fields(const std::string& line, int turns_per_day);

// "three turns", "one turn": a number of turns from 1 to 9 in words, any
// other number in digits.
std::string turns_in_words(int turns);
