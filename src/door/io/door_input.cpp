#include "door/io/door_input.h"

#include <string>

#include "door/call/call_info.h"
#include "door/call/program_end.h"
#include "door/io/caller_line.h"
#include "door/io/door_output.h"
#include "door/platform/platform.h"
#include "door/session.h"
#include "door/sysop/dos_shell.h"
#include "door/sysop/sysop_chat.h"

namespace {

constexpr const char* kCarrierMessage = "Loss of Carrier Detected!  Returning to BBS!";
// On the notice line once two of the three idle minutes have passed; it goes
// with the next key.
constexpr const char* kIdleWarning =
    "Still there? Press a key within a minute, or you return to the BBS.";
constexpr int32_t kSecondsPerDay = 86400;
// The longest single block in a wait: the one-second clock checks keep their meaning.
constexpr int kWaitSliceMs = 1000;

int32_t now_seconds() {
    return platform.clock->seconds_since_midnight();
}

bool local_key_waiting() {
    return platform.keyboard != nullptr && platform.keyboard->key_waiting();
}

// Writes text straight into the status rows, clipped at column 80 so that a
// long name never scrolls the two-row window.
void status_text(int column, int row, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        int at = column + static_cast<int>(i);
        if (at < 1) continue;
        if (at > kScreenColumns) break;
        platform.screen.set_cell(at, 23 + row, ScreenCell{static_cast<uint8_t>(text[i]), 0x70});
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
std::string rate_text(const CallInfo& call) {
    if (!remote_mode()) return "(LOCAL)";
    return call.baud_rate != 0 ? "(" + std::to_string(call.baud_rate) + ")"
                               : "(" + platform.line->label() + ")";
}

// A terminal of 24 rows (the common default) never shows row 25: there the
// whole status line is drawn in row 24. On 25 rows or more it takes its two
// rows; a terminal smaller still is told of at start-up.
int status_rows() {
    return platform.display != nullptr && platform.display->rows() == kScreenRows - 1 ? 1 : 2;
}

// The status line in one row of 80 columns.
void draw_status_row(const Session& session) {
    const CallInfo& call = session.call;
    if (!session.settings.status_help_shown) {
        status_text(2, 1, fitted(call.user_name, 24));
        status_text(28, 1, fitted(rate_text(call), 10));
        status_text(39, 1, fitted("Sec " + std::to_string(call.security_level), 9));
        status_text(49, 1, "On " + right_aligned(minutes_on(session), 3));
        status_text(57, 1, "Left " + right_aligned(time_left(session), 3));
        status_text(69, 1, "[HOME] Help");
    } else {
        status_text(2, 1, "[F6] -5 Min  [F7] +5 Min  [F9] Quit  [F10] Chat  [ALT]+[D] DOS");
    }
}

}  // namespace

int wait_for_key_in(Session& session, const char* allowed) {
    for (;;) {
        int c = door_get_key(session);
        if (c >= 'a' && c <= 'z') c -= 32;
        for (const char* p = allowed; *p != '\0'; ++p)
            if (static_cast<unsigned char>(*p) == c) return c;
    }
}

void wait_for_any_key(Session& session) {
    (void)door_get_key(session);
}

void door_flush_output(Session& session) {
    door_send_held_back(session);
    serial_flush(session);
    if (platform.display != nullptr) platform.display->refresh(platform.screen);
}

void door_delay(Session& session, int milliseconds) {
    door_flush_output(session);
    if (!remote_mode()) {
        platform.clock->sleep_ms(milliseconds);
        return;
    }
    // On a caller's line the pause ends at once when the caller hangs up; the
    // next key wait then ends the call.
    int64_t end = platform.clock->milliseconds() + milliseconds;
    for (;;) {
        if (platform.waiter->stop_requested() != 0 || !carrier_present(session)) return;
        int64_t left = end - platform.clock->milliseconds();
        if (left <= 0) return;
        platform.waiter->wait_for_input(left < kWaitSliceMs ? static_cast<int>(left) : kWaitSliceMs,
                                        InputWaiter::WaitFor::kLineOnly);
    }
}

void end_call_with_message(Session& session, const char* message, EndPause pause, CallEnd reason) {
    show_notice(session, message);
    if (pause == EndPause::kOneSecond) door_delay(session, 1000);
    end_program(0, reason);
}

void end_call_if_line_lost(Session& session) {
    if (platform.waiter->stop_requested() != 0 || (remote_mode() && !carrier_present(session)))
        end_call_with_message(session, kCarrierMessage, EndPause::kNone, line_lost_reason());
}

bool door_key_waiting(Session& session) {
    return local_key_waiting() || (remote_mode() && serial_data_waiting(session));
}

int door_get_key(Session& session) {
    for (;;) {
        int32_t mark = now_seconds();
        draw_status_line(session, StatusLineDraw::kUpdate);
        int idle_periods = 0;
        if (remote_mode() && !carrier_present(session))
            end_call_with_message(session, kCarrierMessage, EndPause::kNone, line_lost_reason());
        while (!local_key_waiting() && !(remote_mode() && serial_data_waiting(session))) {
            // A hang-up or a stop signal from the BBS ends the call at once,
            // not only at the next attempt.
            end_call_if_line_lost(session);
            int32_t now = now_seconds();
            int32_t elapsed = now - mark + (now < mark ? kSecondsPerDay : 0);
            if (elapsed > 60) {
                draw_status_line(session, StatusLineDraw::kUpdate);
                mark = now;
                if (++idle_periods >= 3)
                    end_call_with_message(session, "Keyboard input time has expired!",
                                          EndPause::kOneSecond, CallEnd::kIdle);
                if (idle_periods == 2)
                    show_passing_notice(session, session.input.idle_warning, kIdleWarning);
            }
            if (time_left(session) < 1)
                end_call_with_message(session, "Sorry, your time has expired!",
                                      EndPause::kOneSecond, CallEnd::kTimeExpired);
            door_flush_output(session);
            platform.waiter->wait_for_input(kWaitSliceMs);
        }
        // A key from either side, the sysop's function keys too: the caller
        // is back, and the warning goes before anything else is drawn.
        take_back_notice(session, session.input.idle_warning);
        if (local_key_waiting()) {
            int c = read_local_key(session);
            if (c != 0) return c;
            continue;
        }
        return serial_read_byte(session);
    }
}

int read_local_key(Session& session) {
    if (platform.keyboard == nullptr) return 0;
    int c = platform.keyboard->read_key();
    if (c != 0) return c;
    int scan = platform.keyboard->read_key();
    switch (scan) {
        case kScanAltD:
            dos_shell(session);
            break;
        case kScanF6:
            session.call.time_limit = static_cast<int16_t>(session.call.time_limit - 5);
            draw_status_line(session, StatusLineDraw::kUpdate);
            break;
        case kScanF7:
            session.call.time_limit = static_cast<int16_t>(session.call.time_limit + 5);
            draw_status_line(session, StatusLineDraw::kUpdate);
            break;
        case kScanF9:
            end_program(0, CallEnd::kSysopQuit);
        case kScanF10:
            if (!session.settings.in_chat) sysop_chat(session);
            break;
        case kScanHome:
            session.settings.status_help_shown = !session.settings.status_help_shown;
            draw_status_line(session, StatusLineDraw::kClearFirst);
            break;
        default:
            break;
    }
    return 0;
}

int minutes_on(const Session& session) {
    int32_t s0 = session.input.start_seconds;
    int32_t s1 = now_seconds();
    return s1 >= s0 ? (s1 - s0) / 60 : (s1 + kSecondsPerDay - s0) / 60;
}

int time_left(const Session& session) {
    return session.call.time_limit - minutes_on(session);
}

void draw_status_line(Session& session, StatusLineDraw how) {
    if (!session.settings.status_line_enabled) return;
    const CallInfo& call = session.call;
    AnsiInterpreter& console = session.local_console;
    TextScreen& screen = platform.screen;
    hide_cursor(session);
    int column = screen.cursor_column();
    int row = screen.cursor_row();
    uint8_t attribute = console.attribute();
    screen.set_window(1, 24, 80, 25);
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
        status_text(2, 1, fitted(call.user_name, 33));
        status_text(40 - static_cast<int>(title.size() / 2), 1, title);
        status_text(66, 1, "Time On  : " + right_aligned(minutes_on(session), 3));
        status_text(2, 2, "Security Level: " + std::to_string(call.security_level));
        status_text(33, 2, "[HOME] For Help");
        std::string rate = rate_text(call);
        status_text(55 - static_cast<int>(rate.size() / 2), 2, rate);
        status_text(66, 2, "Time Left :" + right_aligned(time_left(session), 3));
    } else {
        status_text(2, 1, "[F6] Take 5 Minutes");
        status_text(30, 1, "[ALT]+[D] Drop To DOS");
        status_text(65, 1, "[F9] Quit Door");
        status_text(2, 2, "[F7] Give 5 Minutes");
        status_text(30, 2, "[F10] Chat Mode");
    }
    screen.set_window(1, 1, 80, 23);
    screen.move_cursor(column, row);
    console.set_attribute(attribute);
    restore_cursor(session);
}

void hide_cursor(Session& session) {
    int32_t& remembered = session.input.remembered_cursor_shape;
    if (remembered == -1) remembered = platform.screen.cursor_shape();
    platform.screen.set_cursor_shape(0x2000);
}

void restore_cursor(Session& session) {
    int32_t& remembered = session.input.remembered_cursor_shape;
    if (remembered == -1) remembered = platform.screen.cursor_shape();
    platform.screen.set_cursor_shape(static_cast<uint16_t>(remembered));
}
