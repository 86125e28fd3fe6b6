#pragma once
// RIPscrip 1.54 command builders and the ANSI hot-key label. A builder whose
// name begins with rip always sends RIPscrip (one line through door_writeln);
// the screens choose the form.

#include <cstdint>
#include <string>

// Base 36 with digits 0-9 A-Z, left-padded with "0" to `width`; never cut,
// and at least two digits.
std::string meganum(int32_t value, int width);

void rip_sound(int sound);  // 1..6; anything else sends nothing
void rip_reset_windows();
void rip_kill_mouse_fields();
void rip_button_style(int style);  // 1..6
void rip_button(int x, int y, const std::string& label, char hot_key, char host_character);
void rip_icon_button(int x, int y, const std::string& icon, const std::string& label, char hot_key,
                     char host_character);
void ansi_hotkey_label(int column, int row, const std::string& key_text, const std::string& label);
void rip_icon(int x, int y, const std::string& icon);
void rip_color(int color);  // 0..15; anything else sends nothing
void rip_text_xy(int x, int y, const std::string& text);
void rip_font_style(int font, int size);
// The line-style command as the game always sends it: solid, thickness 1.
void rip_line_style();
