#include "door/door_output.h"

#include "door/call_info.h"
#include "door/door_input.h"
#include "door/platform/platform.h"
#include "door/serial_port.h"

LocalConsoleState local_console;

void reset_local_console() {
    local_console = LocalConsoleState{};
}

namespace {

constexpr uint8_t kEsc = 27;
constexpr size_t kEscapeBufferLimit = 255;
// Parameters above this are clamped; no console move or colour needs more.
constexpr int kNumberLimit = 9999;

// ANSI colour digit for a PC colour, and back (both ways the same swap of red
// and blue).
constexpr int kAnsiDigitOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

TextScreen& screen() {
    return platform.screen;
}

void console_char(uint8_t c) {
    if (c == 7 && platform.display != nullptr) platform.display->beep();
    screen().write_char(c, local_console.local_attribute);
}

// Takes the leading decimal digits of `rest` from `pos` on; none gives 0.
int take_number(const std::string& rest, size_t& pos) {
    int value = 0;
    while (pos < rest.size() && rest[pos] >= '0' && rest[pos] <= '9') {
        if (value < kNumberLimit) value = value * 10 + (rest[pos] - '0');
        ++pos;
    }
    return value > kNumberLimit ? kNumberLimit : value;
}

void move_relative(int columns, int rows) {
    screen().move_cursor(screen().cursor_column() + columns, screen().cursor_row() + rows);
}

void apply_color_parameter(int n) {
    uint8_t& attr = local_console.local_attribute;
    if (n == 0) {
        attr = 7;
    } else if (n == 1) {
        attr |= 0x08;
    } else if (n == 5) {
        attr |= 0x80;
    } else if (n >= 30 && n <= 37) {
        attr = static_cast<uint8_t>((attr & 0xF8) | kAnsiDigitOfPc[n - 30]);
    } else if (n >= 40 && n <= 47) {
        attr = static_cast<uint8_t>((attr & 0x8F) | (kAnsiDigitOfPc[n - 40] << 4));
    }
}

// ESC [ followed by a final character with no parameters.
void dispatch_plain(uint8_t final) {
    switch (final) {
        case 's':  // SCP: save cursor position
            local_console.saved_row = screen().cursor_row();
            local_console.saved_column = screen().cursor_column();
            break;
        case 'u':  // RCP: restore cursor position
            screen().move_cursor(local_console.saved_column, local_console.saved_row);
            break;
        case 'K':  // EL: clear to end of line
            screen().clear_to_end_of_line(local_console.local_attribute);
            break;
        case 'H':  // CUP: home
        case 'F':
            screen().move_cursor(1, 1);
            break;
        case 'A':  // CUU
            move_relative(0, -1);
            break;
        case 'B':  // CUD
            move_relative(0, 1);
            break;
        case 'C':  // CUF
            move_relative(1, 0);
            break;
        case 'D':  // CUB
            move_relative(-1, 0);
            break;
        default:  // dropped
            break;
    }
}

// ESC [ parameters final: `rest` holds the parameters followed by the final.
void dispatch_with_parameters(const std::string& rest) {
    uint8_t final = static_cast<uint8_t>(rest.back());
    size_t pos = 0;
    switch (final) {
        case 'H':  // CUP: row ; column
        case 'F': {
            int row = take_number(rest, pos);
            if (pos < rest.size() && rest[pos] == ';') {
                ++pos;
                if (pos < rest.size() && rest[pos] >= '0' && rest[pos] <= '9') {
                    int column = take_number(rest, pos);
                    screen().move_cursor(column, row);
                }
            } else {
                screen().move_cursor(1, row);
            }
            break;
        }
        case 'A':  // CUU n
            move_relative(0, -take_number(rest, pos));
            break;
        case 'B':  // CUD n
            move_relative(0, take_number(rest, pos));
            break;
        case 'C':  // CUF n
            move_relative(take_number(rest, pos), 0);
            break;
        case 'D':  // CUB n
            move_relative(-take_number(rest, pos), 0);
            break;
        case 'J':  // ED: only 2 clears the window
            if (take_number(rest, pos) == 2) screen().clear_window(local_console.local_attribute);
            break;
        case 'm':  // SGR
            for (;;) {
                apply_color_parameter(take_number(rest, pos));
                if (pos < rest.size() && rest[pos] == ';') {
                    ++pos;
                } else {
                    break;
                }
            }
            break;
        default:  // dropped
            break;
    }
}

}  // namespace

void local_put_char(uint8_t c) {
    if (platform.local_transcript != nullptr)
        platform.local_transcript->push_back(static_cast<char>(c));
    std::string& buffer = local_console.escape_buffer;
    switch (buffer.size()) {
        case 0:  // normal text
            if (c == kEsc) {
                buffer.push_back(static_cast<char>(kEsc));
            } else if (c == 0) {
                // NUL is ignored
            } else if (c == 8 || c == 127) {
                if (screen().cursor_column() != 1) {
                    console_char(8);
                    console_char(' ');
                    console_char(8);
                }
            } else if (c == 9) {
                do {
                    console_char(' ');
                } while ((screen().cursor_column() - 1) % 8 != 0);
            } else if (c == 12) {
                screen().clear_window(local_console.local_attribute);
            } else {
                console_char(c);
            }
            break;
        case 1:  // after ESC
            if (c == '[') {
                buffer.push_back('[');
            } else {
                console_char(kEsc);
                if (c != kEsc) {
                    console_char(c);
                    buffer.clear();
                }
            }
            break;
        case 2:  // after ESC [
            if (c >= '0' && c <= '9') {
                buffer.push_back(static_cast<char>(c));
            } else {
                dispatch_plain(c);
                buffer.clear();
            }
            break;
        default:  // collecting parameters
            if ((c >= '0' && c <= '9') || c == ';') {
                if (buffer.size() < kEscapeBufferLimit) buffer.push_back(static_cast<char>(c));
            } else {
                std::string rest = buffer.substr(2);
                rest.push_back(static_cast<char>(c));
                buffer.clear();
                dispatch_with_parameters(rest);
            }
            break;
    }
}

void local_write(const std::string& text) {
    for (char c : text) local_put_char(static_cast<uint8_t>(c));
}

void door_write(const std::string& text) {
    local_write(text);
    if (remote_mode()) serial_send_string(text);
}

void door_writeln(const std::string& text) {
    door_write(text);
    uint8_t remembered = local_console.local_attribute;
    door_set_color(7, 0);
    local_write("\r\n");
    if (remote_mode()) serial_send_string("\r\n");
    door_set_color(remembered & 15, remembered >> 4);
}

std::string ansi_color_sequence(uint8_t v) {
    std::string s = "\033[0";
    if (v & 0x80) s += ";5";
    if (v & 0x08) s += ";1";
    s += ";3";
    s += static_cast<char>('0' + kAnsiDigitOfPc[v & 7]);
    s += ";4";
    s += static_cast<char>('0' + kAnsiDigitOfPc[(v >> 4) & 7]);
    s += "m";
    return s;
}

void door_set_color(int foreground, int background) {
    if (!call_info.ansi_mode) return;
    uint8_t v = static_cast<uint8_t>(foreground | (background << 4));
    std::string sequence = ansi_color_sequence(v);
    local_write(sequence);
    if (remote_mode()) serial_send_string(sequence);
}

void door_gotoxy(int column, int row) {
    if (!call_info.ansi_mode) return;
    door_write("\033[" + std::to_string(row) + ";" + std::to_string(column) + "H");
}

// The clear screen of ANSI mode, with the cursor sent home: ANSI.SYS and
// SyncTERM home it on ESC [2J, but xterm, PuTTY and most telnet clients leave
// it where it was.
const char* const kAnsiClearScreen = "\033[2J\033[H";

void door_clear_screen() {
    // Without ANSI a form feed is all there is, and many terminals take it as
    // a line feed: the carriage return first puts what follows at column 1.
    door_write(call_info.ansi_mode ? kAnsiClearScreen : "\r\f");
    draw_status_line(false);
}

int current_foreground() {
    return local_console.local_attribute & 15;
}
int current_background() {
    return local_console.local_attribute >> 4;
}

void screen_save(int x1, int y1, int x2, int y2, std::vector<uint8_t>& buffer) {
    buffer.clear();
    for (int row = y1; row <= y2; ++row)
        for (int column = x1; column <= x2; ++column) {
            ScreenCell cell = screen().cell(column, row);
            buffer.push_back(cell.character);
            buffer.push_back(cell.attribute);
        }
}

void screen_restore(int x1, int y1, int x2, int y2, const std::vector<uint8_t>& buffer) {
    size_t at = 0;
    for (int row = y1; row <= y2; ++row)
        for (int column = x1; column <= x2; ++column) {
            if (at + 2 > buffer.size()) return;
            screen().set_cell(column, row, ScreenCell{buffer[at], buffer[at + 1]});
            at += 2;
        }
}
