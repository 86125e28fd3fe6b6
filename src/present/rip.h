#pragma once
// RIPscrip 1.54 command builders and the ANSI hot-key label. A builder whose
// name begins with rip always sends RIPscrip (one line through door_writeln,
// on the session it is handed); the screens choose the form. The few builders
// whose names end in _command only return the command's text, for lines that
// carry more than one command ("!|=00000001|S0100").

#include <cstdint>
#include <string>
#include <vector>

#include "terminal/rip_model.h"

struct Session;

// The icon files the game asks a RIPscrip caller's terminal to show, with
// their sizes: the pictures "TW01" to "TW30", 20 by 18 pixels, and the owner
// flags "TWFL01" to "TWFL10" and "TWFL12", 5 by 18.
std::vector<RipIconSize> game_icon_sizes();

// Base 36 with digits 0-9 A-Z, left-padded with "0" to `width`; never cut,
// and at least two digits. A negative value is written as 0 (the game never
// passes one); the padding stops at 10 characters.
std::string meganum(int32_t value, int width);

void rip_sound(Session& session, int sound);  // 1..6; anything else sends nothing
void rip_reset_windows(Session& session);
void rip_kill_mouse_fields(Session& session);
// The six button styles the game can set; any other value sends nothing.
enum class ButtonStyle {
    kTextItems = 1,  // the menus' text buttons, 150 pixels wide
    kDirectionPad,   // the square keypad buttons
    kUnitIcons,      // icon buttons with the label right of the icon
    kGreenItems,     // green plain buttons, 150 pixels wide
    kGreenSquares,   // green plain buttons, 20 pixels square
    kGreenWide,      // green plain buttons, 250 pixels wide
};
void rip_button_style(Session& session, ButtonStyle style);
void rip_button(Session& session, int x, int y, const std::string& label, char hot_key,
                char host_character);
void rip_icon_button(Session& session, int x, int y, const std::string& icon,
                     const std::string& label, char hot_key, char host_character);
void ansi_hotkey_label(Session& session, int column, int row, const std::string& key_text,
                       const std::string& label);
void rip_icon(Session& session, int x, int y, const std::string& icon);
void rip_color(Session& session, int color);  // 0..15; anything else sends nothing
void rip_text_xy(Session& session, int x, int y, const std::string& text);

// A player's name as it is shown to callers. Names come from the BBS's drop
// file, and the scoreboard shows one caller's name to every other caller, so a
// name must never steer a terminal: control bytes show as "?", and in RIPscrip
// text the characters "\", "|" and "!" are sent escaped with "\" as RIPscrip
// 1.54 reads them (otherwise "|" would start a command of the caller's choosing).
std::string name_text(const std::string& name);
std::string rip_name_text(const std::string& name);
// A line of text for the RIP text window, at most `width` characters. RIPterm
// takes a line that begins with "!" for its commands, so a line that would
// (a news line begins with a player's name) goes out after a blank.
std::string rip_text_line(const std::string& text, size_t width);
void rip_font_style(Session& session, int font, int size);
// The line-style command as the game always sends it: solid, thickness 1.
void rip_line_style(Session& session);

// The RIP text window: erase it, and put its cursor at (column, row).
void rip_erase_window(Session& session);
void rip_text_window_gotoxy(Session& session, int column, int row);
// An outline in the drawing colour from (x0, y0) to (x1, y1).
void rip_rectangle(Session& session, int x0, int y0, int x1, int y1);
// A lone CR: the next RIPscrip line surely starts at the start of a line, and
// the caller's text cursor stays where it is. An empty line would move it down
// a row each time, and once it reaches the bottom RIPterm scrolls the picture.
void rip_line_start(Session& session);

// Command texts, without the leading "!" of a line.
std::string line_style_command();                                 // "|=00000001"
std::string fill_style_command(int color);                        // "|S01" solid fill, colour
std::string bar_command(int x0, int y0, int x1, int y1);          // "|B" filled rectangle
std::string rectangle_command(int x0, int y0, int x1, int y1);    // "|R" outline
std::string line_command(int x0, int y0, int x1, int y1);         // "|L" a line
std::string circle_command(int x, int y, int radius);             // "|C"
std::string icon_command(int x, int y, const std::string& icon);  // "|1I" NAME.ICN, copied
std::string color_command(int color);                             // "|c": the caller checks 0..15
std::string text_xy_command(int x, int y, const std::string& text);  // "|@" text "|#"
std::string font_style_command(int font, int size);                  // "|Y", horizontal
// "|w": the text window in text columns and rows (0-based), wrapping or not,
// with the font size 0..4 of its text.
enum class TextWrap { kNone, kWrap };
std::string text_window_command(int x0, int y0, int x1, int y1, TextWrap wrap, int size);
