#include "door/io/status_line.h"

#include <string>

#include "door/call/call_info.h"
#include "door/io/caller_line.h"
#include "door/io/time_left.h"
#include "door/platform/platform.h"
#include "door/session.h"

namespace {

// Writes text straight into the status rows, clipped at column 80 so that a
// long name never scrolls the two-row window.
void status_text(TextScreen& screen, int column, int row, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        int at = column + static_cast<int>(i);
        if (at < 1) continue;
        if (at > kScreenColumns) break;
        screen.set_cell(at, kDoorWindowRows + row, ScreenCell{static_cast<uint8_t>(text[i]), 0x70});
    }
}

// Pascal's Write(n:3): right-aligned in three columns, wider when needed.
std::string right_aligned(int value, size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
    return digits;
}

// The text cut or padded with blanks to `width` characters: a field that
// never runs into the next one and always covers what stood there before.
std::string fitted(const std::string& text, size_t width) {
    std::string field = text.substr(0, width);
    field.resize(width, ' ');
    return field;
}

// The caller's line as the status line shows it: "(LOCAL)", "(2400)", "(TELNET)".
std::string rate_text(const Session& session) {
    const CallInfo& call = session.call;
    if (!remote_mode(session)) return "(LOCAL)";
    return call.baud_rate != 0 ? "(" + std::to_string(call.baud_rate) + ")"
                               : "(" + session.line.connection->label() + ")";
}

// A terminal of 24 rows (the common default) never shows row 25: there the
// whole status line is drawn in row 24. On 25 rows or more it takes its two
// rows; a terminal smaller still is told of at start-up.
int status_rows() {
    return platform.display != nullptr && platform.display->rows() == kScreenRows - 1 ? 1 : 2;
}

// The status line in one row of 80 columns.
void draw_status_row(Session& session) {
    const CallInfo& call = session.call;
    TextScreen& screen = session.screen;
    if (!session.settings.status_help_shown) {
        status_text(screen, 2, 1, fitted(call.user_name, 24));
        status_text(screen, 28, 1, fitted(rate_text(session), 10));
        status_text(screen, 39, 1, fitted("Sec " + std::to_string(call.security_level), 9));
        status_text(screen, 49, 1, "On " + right_aligned(minutes_on(session), 3));
        status_text(screen, 57, 1, "Left " + right_aligned(time_left(session), 3));
        status_text(screen, 69, 1, "[HOME] Help");
    } else {
        status_text(screen, 2, 1, "[F6] -5 Min  [F7] +5 Min  [F9] Quit  [F10] Chat  [ALT]+[D] DOS");
    }
}

}  // namespace

void draw_status_line(Session& session, StatusLineDraw how) {
    if (!session.settings.status_line_enabled) return;
    const CallInfo& call = session.call;
    AnsiInterpreter& console = session.local_console;
    TextScreen& screen = session.screen;
    hide_cursor(session);
    int column = screen.cursor_column();
    int row = screen.cursor_row();
    uint8_t attribute = console.attribute();
    screen.set_window(1, kStatusLineRow, kScreenColumns, kScreenRows);
    console.set_attribute(0x70);
    int rows = status_rows();
    // A change of layout (the terminal was resized) leaves nothing of the other one.
    if (how == StatusLineDraw::kClearFirst || rows != session.input.status_rows_drawn)
        screen.clear_window(0x70);
    session.input.status_rows_drawn = rows;
    if (rows == 1) {
        draw_status_row(session);
    } else if (!session.settings.status_help_shown) {
        const std::string& title = call.program_title;
        // The name has the columns up to where a title of "Tharnwold" begins.
        status_text(screen, 2, 1, fitted(call.user_name, 33));
        status_text(screen, 40 - static_cast<int>(title.size() / 2), 1, title);
        status_text(screen, 66, 1, "Time On  : " + right_aligned(minutes_on(session), 3));
        status_text(screen, 2, 2, "Security Level: " + std::to_string(call.security_level));
        status_text(screen, 33, 2, "[HOME] For Help");
        std::string rate = rate_text(session);
        status_text(screen, 55 - static_cast<int>(rate.size() / 2), 2, rate);
        status_text(screen, 66, 2, "Time Left :" + right_aligned(time_left(session), 3));
    } else {
        status_text(screen, 2, 1, "[F6] Take 5 Minutes");
        status_text(screen, 30, 1, "[ALT]+[D] Drop To DOS");
        status_text(screen, 65, 1, "[F9] Quit Door");
        status_text(screen, 2, 2, "[F7] Give 5 Minutes");
        status_text(screen, 30, 2, "[F10] Chat Mode");
    }
    screen.set_window(1, 1, kScreenColumns, kDoorWindowRows);
    screen.move_cursor(column, row);
    console.set_attribute(attribute);
    restore_cursor(session);
}

void hide_cursor(Session& session) {
    int32_t& remembered = session.input.remembered_cursor_shape;
    if (remembered == -1) remembered = session.screen.cursor_shape();
    session.screen.set_cursor_shape(0x2000);
}

void restore_cursor(Session& session) {
    int32_t& remembered = session.input.remembered_cursor_shape;
    if (remembered == -1) remembered = session.screen.cursor_shape();
    session.screen.set_cursor_shape(static_cast<uint16_t>(remembered));
}
