/*
 * Builds RIPscrip command text and sends it to the caller's terminal. Numbers become base-36
 * fields through meganum, and the functions ending in _command only return text, which send_line
 * or an outside caller puts behind the "!" that opens a command line. The terminal keeps colour,
 * font, fill and button style between calls, so these are sent before the drawing that relies on
 * them. One ANSI label writer and the helpers that make names and text lines fit to show stand
 * beside the builders.
 */
#include "present/rip.h"

#include <array>
#include <cstdio>

#include "door/io/door_output.h"
#include "door/session.h"
#include "terminal/cp437.h"
#include "terminal/pc_colours.h"

namespace {

constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kMeganumLimit = 10;

// Two-digit meganum: coordinates, colours, sizes and keys.
std::string m2(int32_t value) {
    // Two digits hold 0 to 1295; a larger value comes out longer and shifts the fields behind it.
    return meganum(value, 2);
}

// A key travels as its character code.
std::string key_code(char key) {
    // Where char is signed, a code above 127 would be negative without the cast, and meganum would
    // write it as 0. 'A' is 65 = 1 * 36 + 29, so "1T".
    return m2(static_cast<unsigned char>(key));
}

void send_line(Session& session, const std::string& commands) {
    door_writeln(session, "!" + commands);
}

// The fields of one RIP_BUTTON_STYLE, in the order they are sent.
struct ButtonStyleLine {
    int width, height;
    const char* orientation;  // "02" centred, "03" right of the icon
    int32_t flags;            // sent as four digits
    int bevel_size;
    int label_color, drop_shadow_color, bright_color, dark_color, surface_color;
    int group, flags2;
    int underline_color, corner_color;
};

// Flags: 42810 invertable, chisel, recessed, drop-shadowed label, plain
// button, bevel, mouse button, vertically centred label, sunken; 5282
// invertable, drop-shadowed label, icon button, mouse button, hot icons; 1826
// invertable, drop-shadowed label, plain button, bevel, mouse button. Flags 2
// = 2 highlights the hot key in the label.
constexpr auto kButtonStyles = std::to_array<ButtonStyleLine>({
    {150, 20, "02", 42810, 3, 0, 8, 15, 8, 7, 0, 2, 0, 7},   // 1: text items
    {20, 20, "02", 42810, 3, 0, 8, 15, 8, 7, 0, 2, 0, 7},    // 2: direction pad
    {20, 20, "03", 5282, 0, 15, 8, 15, 8, 7, 0, 2, 14, 7},   // 3: unit icons
    {150, 20, "02", 1826, 3, 10, 7, 10, 2, 0, 0, 2, 15, 2},  // 4
    {20, 20, "02", 1826, 3, 10, 7, 10, 2, 0, 0, 2, 15, 2},   // 5
    {250, 20, "02", 1826, 3, 10, 7, 10, 2, 0, 0, 2, 15, 2},  // 6
});
// Ties the table to the last enumerator: rip_button_style looks up row number - 1, so a new style
// needs its row at the same place here.
static_assert(kButtonStyles.size() == static_cast<size_t>(ButtonStyle::kGreenWide));

// RIPscrip's predefined sound variables, played by a RIP_QUERY of mode 0.
constexpr auto kSounds =
    std::to_array<const char*>({"REVPHASER", "PHASER", "BLIP", "MUSIC", "ALARM", "BEEP"});

}  // namespace

std::vector<RipIconSize> game_icon_sizes() {
    std::vector<RipIconSize> sizes;
    char name[8];
    for (int n = 1; n <= 30; ++n) {
        std::snprintf(name, sizeof name, "TW%02d", n);
        sizes.push_back({name, 20, 18});
    }
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}) {
        std::snprintf(name, sizeof name, "TWFL%02d", n);
        sizes.push_back({name, 5, 18});
    }
    return sizes;
}

std::string meganum(int32_t value, int width) {
    // A negative remainder would index before the start of kDigits.
    if (value < 0) value = 0;
    std::string result;
    // Digits come lowest first, so each goes in at the front. The loop leaves a quotient below 36
    // that is written after it, even when 0, hence the minimum of two digits. 42810 gives 6, then
    // 1, then 33 as "X": "X16", padded to "0X16" at width 4.
    do {
        result.insert(result.begin(), kDigits[value % 36]);
        value /= 36;
    } while (value >= 36);
    result.insert(result.begin(), kDigits[value]);
    // The limit caps the padding alone; the largest int32_t needs just six digits.
    int wanted = width < kMeganumLimit ? width : kMeganumLimit;
    while (static_cast<int>(result.size()) < wanted) result.insert(result.begin(), '0');
    return result;
}

std::string line_style_command() {
    return "|=00000001";
}

std::string fill_style_command(int color) {
    return "|S01" + m2(color);
}

// Both corners belong to the bar, so 88 pixels from x 120 end at 207: bar_command(120, 200, 207,
// 209) gives "|B3C5K5R5T".
std::string bar_command(int x0, int y0, int x1, int y1) {
    return "|B" + m2(x0) + m2(y0) + m2(x1) + m2(y1);
}

std::string rectangle_command(int x0, int y0, int x1, int y1) {
    return "|R" + m2(x0) + m2(y0) + m2(x1) + m2(y1);
}

std::string line_command(int x0, int y0, int x1, int y1) {
    return "|L" + m2(x0) + m2(y0) + m2(x1) + m2(y1);
}

std::string circle_command(int x, int y, int radius) {
    return "|C" + m2(x) + m2(y) + m2(radius);
}

void rip_sound(Session& session, int sound) {
    if (sound < 1 || sound > static_cast<int>(kSounds.size())) return;
    // Sounds count from 1 and the table from 0, so sound 3 sends "$BLIP$".
    send_line(session,
              std::string("|1") + static_cast<char>(kEsc) + "0000$" + kSounds[sound - 1] + "$|#");
}

void rip_reset_windows(Session& session) {
    send_line(session, "|*");
}

void rip_kill_mouse_fields(Session& session) {
    send_line(session, "|1K");
}

// Must go out before the buttons it is meant for, since rip_icon_button sends a size of zero and
// leaves the size to the style.
void rip_button_style(Session& session, ButtonStyle style) {
    const int number = static_cast<int>(style);
    if (number < 1 || number > static_cast<int>(kButtonStyles.size())) return;
    const ButtonStyleLine& s = kButtonStyles[number - 1];
    // The fields have no separators, so order and widths must stay exact. The flags take four
    // digits because values such as 42810 don't fit in two.
    send_line(session, "|1B" + m2(s.width) + m2(s.height) + s.orientation + meganum(s.flags, 4) +
                           m2(s.bevel_size) + m2(s.label_color) + m2(s.drop_shadow_color) +
                           m2(s.bright_color) + m2(s.dark_color) + m2(s.surface_color) +
                           m2(s.group) + m2(s.flags2) + m2(s.underline_color) + m2(s.corner_color) +
                           "000000");
}

void rip_button(Session& session, int x, int y, const std::string& label, char hot_key,
                char host_character) {
    // The empty icon name still leaves its "<>" in the command, which keeps the label in the
    // second text field.
    rip_icon_button(session, x, y, "", label, hot_key, host_character);
}

// Icon, label and host character are split by "<>" and sent as given, so neither icon nor label
// may contain that pair.
void rip_icon_button(Session& session, int x, int y, const std::string& icon,
                     const std::string& label, char hot_key, char host_character) {
    // x1 and y1 "00": the size comes from the button style; flags and reserved "00".
    send_line(session, "|1U" + m2(x) + m2(y) + "0000" + key_code(hot_key) + "00" + icon + "<>" +
                           label + "<>" + host_character + "|#");
}

void ansi_hotkey_label(Session& session, int column, int row, const std::string& key_text,
                       const std::string& label) {
    door_gotoxy(session, column, row);
    door_set_color(session, kWhite, kBlack);
    door_write(session, "[" + key_text + "]");
    // This colour stays set after the call; whatever is written next has to choose its own.
    door_set_color(session, kLightGreen, kBlack);
    door_writeln(session, label);
}

std::string icon_command(int x, int y, const std::string& icon) {
    // Mode "00" copies, clipboard "0" leaves it alone, reserved "10".
    return "|1I" + m2(x) + m2(y) + "00" + "0" + "10" + icon + ".ICN";
}

std::string color_command(int color) {
    return "|c" + m2(color);
}

// The text is not escaped here; a player's name goes through rip_name_text first, as the rank
// panel does.
std::string text_xy_command(int x, int y, const std::string& text) {
    return "|@" + m2(x) + m2(y) + text + "|#";
}

std::string font_style_command(int font, int size) {
    // Direction "00" horizontal; reserved "00".
    return "|Y" + m2(font) + "00" + m2(size) + "00";
}

std::string text_window_command(int x0, int y0, int x1, int y1, TextWrap wrap, int size) {
    // Wrap and size are single characters, not two-digit fields; a size outside 0 to 4 is sent as
    // "0".
    return "|w" + m2(x0) + m2(y0) + m2(x1) + m2(y1) + (wrap == TextWrap::kWrap ? "1" : "0") +
           static_cast<char>('0' + (size >= 0 && size <= 4 ? size : 0));
}

void rip_icon(Session& session, int x, int y, const std::string& icon) {
    send_line(session, icon_command(x, y, icon));
}

void rip_color(Session& session, int color) {
    if (color < 0 || color > 15) return;
    send_line(session, color_command(color));
}

void rip_text_xy(Session& session, int x, int y, const std::string& text) {
    send_line(session, text_xy_command(x, y, text));
}

void rip_font_style(Session& session, int font, int size) {
    send_line(session, font_style_command(font, size));
}

void rip_line_style(Session& session) {
    send_line(session, line_style_command());
}

void rip_erase_window(Session& session) {
    send_line(session, "|e");
}

void rip_text_window_gotoxy(Session& session, int column, int row) {
    send_line(session, "|g" + m2(column) + m2(row));
}

void rip_rectangle(Session& session, int x0, int y0, int x1, int y1) {
    send_line(session, rectangle_command(x0, y0, x1, y1));
}

void rip_line_start(Session& session) {
    door_write(session, "\r");
}

std::string name_text(const std::string& name) {
    std::string shown = name;
    for (char& c : shown) {
        // Compared as a signed char, bytes from 128 up would count as below 32 and turn into "?";
        // the cast keeps them. The length never changes.
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) c = '?';
    }
    return shown;
}

std::string rip_text_line(const std::string& text, size_t width) {
    if (text.empty() || text[0] != '!') return text.substr(0, width);
    // The added blank counts towards the width, so "!abcd" at width 4 becomes " !ab".
    return (" " + text).substr(0, width);
}

std::string rip_name_text(const std::string& name) {
    std::string shown;
    // Control bytes are replaced first, then the escapes added, so the result can outgrow the
    // name: "A|B!" becomes "A\|B\!". Any cut to a width belongs before this call, or it could
    // split an escape pair.
    for (char c : name_text(name)) {
        if (c == '\\' || c == '|' || c == '!') shown += '\\';
        shown += c;
    }
    return shown;
}
