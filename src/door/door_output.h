#pragma once
// Output to the caller and to the local screen. Every text goes to the local
// console through the door's own small ANSI interpreter and, when a remote
// caller is on line, to the caller's line. Colour and cursor operations send
// ANSI sequences only in ANSI mode; in plain-text calls they do nothing.

#include <cstdint>
#include <string>
#include <vector>

// State of the local console as the door drives it.
struct LocalConsoleState {
    uint8_t local_attribute = 7;          // current PC text attribute
    std::string escape_buffer;            // the sequence being collected, at most 255 bytes
    int saved_row = 1, saved_column = 1;  // ESC [ s / ESC [ u
};

extern LocalConsoleState local_console;

void reset_local_console();

void door_write(const std::string& text);
void door_writeln(const std::string& text);
void door_set_color(int foreground, int background);
void door_gotoxy(int column, int row);
// Clears both screens, cursor at the top left, and redraws the status line.
void door_clear_screen();
extern const char* const kAnsiClearScreen;  // "\033[2J\033[H"

int current_foreground();
int current_background();

// "\033[0" [";5"] [";1"] ";3f" ";4b" "m" for a PC attribute byte.
std::string ansi_color_sequence(uint8_t attribute);

// To the local console only.
void local_write(const std::string& text);
void local_put_char(uint8_t c);

// Copies whole-screen cells (columns 1..80, rows 1..25) to and from a buffer,
// two bytes a cell (character, attribute), row after row.
void screen_save(int x1, int y1, int x2, int y2, std::vector<uint8_t>& buffer);
void screen_restore(int x1, int y1, int x2, int y2, const std::vector<uint8_t>& buffer);
