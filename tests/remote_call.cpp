/*
 * Builds the state the sysop tests start from and reads back what the caller and the sysop saw.
 * The constructor installs the fake platform, opens its line, draws the screen, then flushes and
 * empties the fake line's record, so that sent() begins after the game screen. The watching
 * display copies the screen at each refresh during chat, and its row checks read that copy.
 */
#include "remote_call.h"

#include "door/call/call_info.h"
#include "door/io/caller_line.h"
#include "door/io/door_input.h"
#include "door/io/door_output.h"
#include "door/io/status_line.h"
#include "door/platform/platform.h"
#include "door/sysop/sysop_keys.h"
#include "test_support.h"

namespace {
std::string trimmed_row(const TextScreen& screen, int number) {
    auto text = screen.row_text(number);
    std::string row(text.begin(), text.end());
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
    // erased and the result is empty.
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}
}  // namespace

void ChatWatchingDisplay::refresh(const TextScreen& screen) {
    FakeDisplay::refresh(screen);
    if (watched_.settings.in_chat) during_chat = screen;
}

std::string ChatWatchingDisplay::row(int number) const {
    return trimmed_row(during_chat, number);
}

bool ChatWatchingDisplay::cell_row_is_divider(int number) const {
    return row(number) == std::string(32, '\xcd') + "[ Chat Mode ]" + std::string(35, '\xcd');
}

RemoteCall::RemoteCall(bool ansi) {
    fake.install();
    platform.display = &display;
    LineChoice choice;
    choice.kind = LineChoice::Kind::kSocket;
    choice.descriptor = 5;
    std::string error;
    serial_attach(session, platform.open_line(choice, error));
    session.call.user_name = "Test Caller";
    session.call.ansi_mode = ansi;
    install_sysop_keys(session);
    session.input.start_seconds = platform.clock->seconds_since_midnight();
    session.screen.set_window(1, 1, 80, 25);
    session.screen.clear_window(7);
    session.screen.set_window(1, 1, 80, 23);
    draw_status_line(session, StatusLineDraw::kClearFirst);

    door_set_color(session, 14, 1);
    door_write(session, "Welcome");
    door_set_color(session, 7, 0);
    door_gotoxy(session, 5, 3);
    serial_flush(session);
    fake.line.sent.clear();
}

RemoteCall::~RemoteCall() {
    platform.display = nullptr;
}

std::string RemoteCall::sent() {
    serial_flush(session);
    return fake.line.sent;
}

std::string RemoteCall::row(int number) const {
    return trimmed_row(session.screen, number);
}

// The blanks cover 23 rows: 80 - 7 = 73 after the greeting, 21 full rows, and 78 columns of the
// last row.
std::string welcome_repaint_ansi() {
    return "\x1b[0;1;33;44mWelcome\x1b[0;37;40m" + std::string(73 + 21 * 80 + 78, ' ');
}
