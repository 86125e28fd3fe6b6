#include "door/io/door_output.h"

#include "door/call/call_info.h"
#include "door/io/caller_line.h"
#include "door/io/status_line.h"
#include "door/platform/platform.h"
#include "door/session.h"
#include "terminal/cp437.h"
#include "terminal/pc_colours.h"

void local_put_char(Session& session, uint8_t c) {
    if (platform.local_transcript != nullptr)
        platform.local_transcript->push_back(static_cast<char>(c));
    session.local_console.put(c);
}

void local_write(Session& session, const std::string& text) {
    for (char c : text) local_put_char(session, static_cast<uint8_t>(c));
}

namespace {

// Bytes for the caller's line, in the character set of the caller's terminal.
void to_line(Session& session, const std::string& bytes) {
    if (!session.line.utf8_terminal) {
        serial_send_string(session, bytes);
        return;
    }
    std::string utf8;
    append_cp437_for_utf8_terminal(utf8, bytes);
    serial_send_string(session, utf8);
}

// Bytes for the caller: through the compact line when the sysop has chosen it
// and ANSI is on, else as they are. The compact line compares the cells of
// code page 437; the character set is the line's business, after it.
void send_to_caller(Session& session, const std::string& bytes) {
    if (!remote_mode(session)) return;
    SerialState& line = session.line;
    std::string out;
    if (session.settings.compact_output && session.call.ansi_mode) {
        if (!line.compact) {
            line.compact = std::make_unique<CompactLine>();
            line.compact->set_rip_terminal(line.ripscrip_terminal);
            line.compact->set_rip_icon_sizes(line.rip_icons);
        }
        line.compact->take(bytes, out);
        to_line(session, out);
        return;
    }
    if (line.compact) {
        // Plain text from here on: what was held back goes first, and the
        // model of the caller's screen is of no more use.
        line.compact->finish(out);
        line.compact.reset();
    }
    to_line(session, out + bytes);
}

}  // namespace

void door_send_held_back(Session& session) {
    SerialState& line = session.line;
    if (!line.compact) return;
    std::string out;
    line.compact->bring_up_to_date(out);
    to_line(session, out);
}

void door_finish_caller_screen(Session& session) {
    SerialState& line = session.line;
    if (!line.compact) return;
    std::string out;
    line.compact->finish(out);
    to_line(session, out);
}

void door_set_utf8_terminal(Session& session, bool shows_utf8) {
    session.line.utf8_terminal = shows_utf8;
    session.input.caller_decoder.set_charset(shows_utf8 ? KeyCharset::kUtf8 : KeyCharset::kCp437);
}

void door_set_ripscrip_terminal(Session& session, bool takes_ripscrip,
                                std::vector<RipIconSize> icons) {
    SerialState& line = session.line;
    line.ripscrip_terminal = takes_ripscrip;
    line.rip_icons = std::move(icons);
    session.input.caller_decoder.set_page_keys(takes_ripscrip ? PageKeys::kSco : PageKeys::kCommon);
    if (line.compact) {
        line.compact->set_rip_terminal(takes_ripscrip);
        line.compact->set_rip_icon_sizes(line.rip_icons);
    }
}

void door_write(Session& session, const std::string& text) {
    local_write(session, text);
    send_to_caller(session, text);
}

void door_writeln(Session& session, const std::string& text) {
    door_write(session, text);
    uint8_t remembered = session.local_console.attribute();
    door_set_color(session, kLightGrey, kBlack);
    local_write(session, "\r\n");
    send_to_caller(session, "\r\n");
    door_set_color(session, remembered & 15, remembered >> 4);
}

void door_set_color(Session& session, int foreground, int background) {
    if (!session.call.ansi_mode) return;
    uint8_t v = static_cast<uint8_t>(foreground | (background << 4));
    std::string sequence = ansi_color_sequence(v);
    local_write(session, sequence);
    send_to_caller(session, sequence);
}

void door_gotoxy(Session& session, int column, int row) {
    if (!session.call.ansi_mode) return;
    door_write(session, ansi_cursor_position(column, row));
}

void door_clear_screen(Session& session) {
    // Without ANSI a form feed is all there is, and many terminals take it as
    // a line feed: the carriage return first puts what follows at column 1.
    door_write(session, session.call.ansi_mode ? kAnsiClearScreen : "\r\f");
    draw_status_line(session, StatusLineDraw::kUpdate);
}

int current_foreground(const Session& session) {
    return session.local_console.attribute() & 15;
}
int current_background(const Session& session) {
    return session.local_console.attribute() >> 4;
}

void screen_save(const Session& session, int x1, int y1, int x2, int y2,
                 std::vector<uint8_t>& buffer) {
    buffer.clear();
    for (int row = y1; row <= y2; ++row)
        for (int column = x1; column <= x2; ++column) {
            ScreenCell cell = session.screen.cell(column, row);
            buffer.push_back(cell.character);
            buffer.push_back(cell.attribute);
        }
}

void screen_restore(Session& session, int x1, int y1, int x2, int y2,
                    const std::vector<uint8_t>& buffer) {
    size_t at = 0;
    for (int row = y1; row <= y2; ++row)
        for (int column = x1; column <= x2; ++column) {
            if (at + 2 > buffer.size()) return;
            session.screen.set_cell(column, row, ScreenCell{buffer[at], buffer[at + 1]});
            at += 2;
        }
}

char repaint_character(uint8_t c) {
    switch (c) {
        case 0:
        case 7:
        case 8:
        case 9:
        case 10:
        case 12:
        case 13:
        case 27:
        case 127:
            return ' ';
        default:
            return static_cast<char>(c);
    }
}
