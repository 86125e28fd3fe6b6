#include "door/door_output.h"

#include "door/call_info.h"
#include "door/door_input.h"
#include "door/platform/platform.h"
#include "door/serial_port.h"
#include "door/session.h"

AnsiInterpreter& local_console = door_session().local_console;

void reset_local_console() {
    local_console.reset();
}

void local_put_char(uint8_t c) {
    if (platform.local_transcript != nullptr)
        platform.local_transcript->push_back(static_cast<char>(c));
    local_console.put(c);
}

void local_write(const std::string& text) {
    for (char c : text) local_put_char(static_cast<uint8_t>(c));
}

namespace {

// Bytes for the caller: through the compact line when the sysop has chosen it
// and ANSI is on, else as they are.
void send_to_caller(const std::string& bytes) {
    if (!remote_mode()) return;
    std::string out;
    if (door_settings.compact_output && call_info.ansi_mode) {
        if (!serial.compact) {
            serial.compact = std::make_unique<CompactLine>();
            serial.compact->set_rip_terminal(serial.ripscrip_terminal);
        }
        serial.compact->take(bytes, out);
        serial_send_string(out);
        return;
    }
    if (serial.compact) {
        // Plain text from here on: what was held back goes first, and the
        // model of the caller's screen is of no more use.
        serial.compact->finish(out);
        serial.compact.reset();
    }
    serial_send_string(out + bytes);
}

}  // namespace

void door_send_held_back() {
    if (!serial.compact) return;
    std::string out;
    serial.compact->bring_up_to_date(out);
    serial_send_string(out);
}

void door_finish_caller_screen() {
    if (!serial.compact) return;
    std::string out;
    serial.compact->finish(out);
    serial_send_string(out);
}

void door_set_ripscrip_terminal(bool takes_ripscrip) {
    serial.ripscrip_terminal = takes_ripscrip;
    if (serial.compact) serial.compact->set_rip_terminal(takes_ripscrip);
}

void door_write(const std::string& text) {
    local_write(text);
    send_to_caller(text);
}

void door_writeln(const std::string& text) {
    door_write(text);
    uint8_t remembered = local_console.attribute();
    door_set_color(7, 0);
    local_write("\r\n");
    send_to_caller("\r\n");
    door_set_color(remembered & 15, remembered >> 4);
}

void door_set_color(int foreground, int background) {
    if (!call_info.ansi_mode) return;
    uint8_t v = static_cast<uint8_t>(foreground | (background << 4));
    std::string sequence = ansi_color_sequence(v);
    local_write(sequence);
    send_to_caller(sequence);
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
    draw_status_line(StatusLineDraw::kUpdate);
}

int current_foreground() {
    return local_console.attribute() & 15;
}
int current_background() {
    return local_console.attribute() >> 4;
}

void screen_save(int x1, int y1, int x2, int y2, std::vector<uint8_t>& buffer) {
    buffer.clear();
    for (int row = y1; row <= y2; ++row)
        for (int column = x1; column <= x2; ++column) {
            ScreenCell cell = platform.screen.cell(column, row);
            buffer.push_back(cell.character);
            buffer.push_back(cell.attribute);
        }
}

void screen_restore(int x1, int y1, int x2, int y2, const std::vector<uint8_t>& buffer) {
    size_t at = 0;
    for (int row = y1; row <= y2; ++row)
        for (int column = x1; column <= x2; ++column) {
            if (at + 2 > buffer.size()) return;
            platform.screen.set_cell(column, row, ScreenCell{buffer[at], buffer[at + 1]});
            at += 2;
        }
}
