#pragma once
// The ANSI sequences the door builds, and the one table that turns a PC
// colour into an ANSI colour digit. Every part that sends a colour, a cursor
// position or a clear screen to a terminal builds it here.

#include <cstdint>
#include <string>

// The clear screen of ANSI mode, with the cursor sent home: ANSI.SYS and
// SyncTERM home it on ESC [2J, but xterm, PuTTY and most telnet clients leave
// it where it was.
inline constexpr const char* kAnsiClearScreen = "\033[2J\033[H";
// Erases from the cursor to the end of its row.
inline constexpr const char* kAnsiClearToRowEnd = "\033[K";

// The ANSI colour digit of a PC colour 0-7, and back (both ways the same swap
// of red and blue).
int ansi_colour_digit(int pc_colour);

// "\033[0" [";5"] [";1"] ";3f" ";4b" "m" for a PC attribute byte: what the
// door sends its callers (bright is bold).
std::string ansi_color_sequence(uint8_t attribute);
// "\033[0" [";5"] ";3f" or ";9f" (bright) ";4b" "m" for a PC attribute: the
// bright foreground colours are sent as their own colours, not as bold (for
// the sysop's terminal).
std::string terminal_color_sequence(uint8_t attribute);

// "\033[<row>;<column>H": the cursor to a place, both numbers written out.
std::string ansi_cursor_position(int column, int row);
