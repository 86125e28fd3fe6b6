// Keys, the three watches (carrier, time limit, inactivity), the sysop keys
// and the status line, on the fake clock.

#include <gtest/gtest.h>

#include <optional>

#include "door/call/call_info.h"
#include "door/call/program_end.h"
#include "door/io/caller_line.h"
#include "door/io/door_input.h"
#include "door/io/door_output.h"
#include "door/io/status_line.h"
#include "door/io/time_left.h"
#include "door/platform/platform.h"
#include "door/session.h"
#include "door/sysop/sysop_keys.h"
#include "test_support.h"

namespace {

class DoorInput : public ::testing::Test {
  protected:
    void SetUp() override {
        fake.install();
        session.line = SerialState{};  // a local call until go_remote
        session.screen.set_window(1, 1, 80, 23);
        session.input.start_seconds = platform.clock->seconds_since_midnight();
        install_sysop_keys(session);
    }
    void go_remote(int32_t rate) {
        session.call.baud_rate = rate;
        serial_attach(session, &fake.line);
    }
    // Runs door_get_key; returns the key, or -1 when the call ended.
    int get_key() {
        try {
            return door_get_key(session);
        } catch (const ProgramEnd& end) {
            exit_code = end.exit_code;
            end_reason = end.reason;
            return -1;
        }
    }
    std::string status_row(int row) {
        auto text = session.screen.row_text(23 + row);
        return std::string(text.begin(), text.end());
    }
    std::string window_text() {
        std::string all;
        for (int row = 1; row <= 23; ++row) {
            auto text = session.screen.row_text(row);
            all.append(text.begin(), text.end());
        }
        return all;
    }

    FakePlatform fake{FakePlatform::Options{true, false, true}};
    Session session;
    int exit_code = -1;
    std::optional<CallEnd> end_reason;  // why the call ended, once it has
};

// A minute before the end the caller is warned on row 23, the cursor and
// colour put back where they were; the end message then takes row 23, with
// no line end that would scroll a 24-row screen.
TEST_F(DoorInput, InactivityEndsTheCallAfterThreeIdlePeriods) {
    go_remote(2400);
    door_gotoxy(session, 5, 3);
    serial_flush(session);
    fake.line.sent.clear();
    EXPECT_EQ(get_key(), -1);
    EXPECT_EQ(exit_code, 0);
    // Three periods of more than 60 whole seconds, then the one-second pause.
    EXPECT_GE(fake.clock.now_ms, 183000);
    EXPECT_LT(fake.clock.now_ms, 190000);
    EXPECT_TRUE(
        bytes_equal("\x1b[23;1H\x1b[0;1;33;40m"
                    "Still there? Press a key within a minute, or you return to the BBS."
                    "\x1b[3;5H\x1b[0;37;40m"
                    "\x1b[23;1H\x1b[0;1;33;40m\x1b[KKeyboard input time has expired!",
                    fake.line.sent));
    auto row = session.screen.row_text(23);
    EXPECT_EQ(std::string(row.begin(), row.end()),
              "Keyboard input time has expired!" + std::string(48, ' '));
}

TEST_F(DoorInput, AKeyRestartsTheIdleCount) {
    fake.keyboard.type_at(125000, "x");
    EXPECT_EQ(get_key(), 'x');
    int64_t after_key = fake.clock.now_ms;
    EXPECT_EQ(get_key(), -1);
    EXPECT_GE(fake.clock.now_ms - after_key, 183000);
}

TEST_F(DoorInput, TimeLimitEndsTheCallAtTheNextWait) {
    session.call.time_limit = 1;
    EXPECT_EQ(get_key(), -1);
    EXPECT_NE(window_text().find("Sorry, your time has expired!"), std::string::npos);
    EXPECT_GE(fake.clock.now_ms, 60000);
    EXPECT_LT(fake.clock.now_ms, 63000);
}

TEST_F(DoorInput, TwelveF6PressesUseUpAnHour) {
    std::string twelve_f6;
    for (int i = 0; i < 12; ++i) twelve_f6 += std::string("\0\x40", 2);
    fake.keyboard.type(twelve_f6);
    EXPECT_EQ(get_key(), -1);
    EXPECT_EQ(session.call.time_limit, 0);
    EXPECT_NE(window_text().find("Sorry, your time has expired!"), std::string::npos);
    EXPECT_LT(fake.clock.now_ms, 2000);  // at once, not after a wait
}

TEST_F(DoorInput, F7GivesFiveMinutes) {
    fake.keyboard.type(std::string("\0\x41", 2) + "k");
    EXPECT_EQ(get_key(), 'k');
    EXPECT_EQ(session.call.time_limit, 65);
    EXPECT_NE(status_row(2).find("Time Left : 65"), std::string::npos);
}

// At the largest allowance the call record keeps, F7 gives nothing more and
// the caller keeps his time (it once wrapped to a negative time and ended
// the call at once); F6 at the smallest takes nothing.
TEST_F(DoorInput, F6AndF7StayWithinTheLargestAllowance) {
    session.call.time_limit = 32765;
    fake.keyboard.type(std::string("\0\x41", 2) + "k");
    EXPECT_EQ(get_key(), 'k');
    EXPECT_EQ(session.call.time_limit, 32767);
    session.call.time_limit = -32766;
    fake.keyboard.type(std::string("\0\x40", 2));
    EXPECT_EQ(get_key(), -1);
    EXPECT_EQ(session.call.time_limit, -32768);
}

TEST_F(DoorInput, F9EndsTheDoorWithoutAMessage) {
    go_remote(2400);
    fake.keyboard.type(std::string("\0\x43", 2));
    EXPECT_EQ(get_key(), -1);
    EXPECT_EQ(exit_code, 0);
    EXPECT_EQ(end_reason, CallEnd::kSysopQuit);
    EXPECT_EQ(fake.line.sent, "");
}

TEST_F(DoorInput, CallerBytesAreKeysNeverSysopKeys) {
    go_remote(2400);
    fake.line.send_now(std::string("\0\x43", 2));
    EXPECT_EQ(get_key(), 0);
    EXPECT_EQ(get_key(), 0x43);
}

// The caller's keys as terminals send them: a cursor key is its keypad
// digit, Enter in any of its forms is one CR, DEL is Backspace; a lone ESC is
// the ESC key once the pause after it has passed, in one short wait.
TEST_F(DoorInput, CallersKeysAsTerminalsSendThem) {
    go_remote(2400);
    fake.line.send_now("\x1b[A\x1bOD\x1b[5~x\r\n\n\x7f");
    std::string keys;
    for (int i = 0; i < 7; ++i) keys += static_cast<char>(get_key());
    EXPECT_TRUE(bytes_equal("849x\r\r\b", keys));
    EXPECT_EQ(fake.clock.now_ms, 0);

    fake.line.send_at(1000, "\x1b");
    fake.line.send_at(5000, "\x1b[");
    fake.line.send_at(5100, "B");
    EXPECT_EQ(get_key(), 27);
    EXPECT_EQ(fake.clock.now_ms, 1000 + CallerKeyDecoder::kEscapePauseMs);
    EXPECT_EQ(get_key(), '2');  // a sequence parted by less than the pause
    EXPECT_EQ(fake.clock.now_ms, 5100);
}

TEST_F(DoorInput, LocalKeyServedBeforeTheCallersByte) {
    go_remote(2400);
    fake.line.send_now("r");
    fake.keyboard.type("l");
    EXPECT_EQ(get_key(), 'l');
    EXPECT_EQ(get_key(), 'r');
}

TEST_F(DoorInput, LossOfCarrierEndsTheCallAtOnce) {
    go_remote(9600);
    fake.line.hang_up_at(5000);
    EXPECT_EQ(get_key(), -1);
    EXPECT_EQ(exit_code, 0);
    EXPECT_LT(fake.clock.now_ms, 7000);  // noticed at once, and no pause after the message
    EXPECT_NE(window_text().find("Loss of Carrier Detected!  Returning to BBS!"),
              std::string::npos);
}

// A modem's DCD drops without waking the wait: the wait looks at it every
// second, and the call ends then, not at the end of the idle period.
TEST_F(DoorInput, AModemsLostCarrierIsFoundWithinASecond) {
    go_remote(2400);
    fake.line.carrier_look = 1000;
    fake.line.carrier_drops_at_ms = 5500;
    EXPECT_EQ(get_key(), -1);
    EXPECT_EQ(fake.clock.now_ms, 6000);
    EXPECT_NE(window_text().find("Loss of Carrier Detected!  Returning to BBS!"),
              std::string::npos);
}

TEST_F(DoorInput, APauseEndsWhenTheCallerHangsUp) {
    go_remote(9600);
    fake.line.send_at(100, "k");  // a key does not end the pause
    fake.line.hang_up_at(300);
    door_delay(session, 1000);
    EXPECT_EQ(fake.clock.now_ms, 300);
    EXPECT_EQ(get_key(), -1);  // the next wait ends the call

    SetUp();  // a local call pauses the whole time
    int64_t start = fake.clock.now_ms;
    door_delay(session, 1000);
    EXPECT_EQ(fake.clock.now_ms - start, 1000);
}

TEST_F(DoorInput, StopSignalEndsALocalCall) {
    fake.waiter.stop_at_ms = 3000;  // SIGTERM from the BBS in a local call
    EXPECT_EQ(get_key(), -1);
    EXPECT_EQ(exit_code, 0);
    EXPECT_LT(fake.clock.now_ms, 5000);
}

TEST_F(DoorInput, StatusLineFields) {
    session.call.user_name = "Ann Smith";
    session.call.program_title = "Tharnwold";
    session.call.security_level = 25;
    draw_status_line(session, StatusLineDraw::kClearFirst);
    EXPECT_EQ(status_row(1).substr(0, 11), " Ann Smith ");
    EXPECT_EQ(status_row(1).substr(35, 9), "Tharnwold");  // column 40 - 9 div 2
    EXPECT_EQ(status_row(1).substr(65, 14), "Time On  :   0");
    EXPECT_EQ(status_row(2).substr(1, 18), "Security Level: 25");
    EXPECT_EQ(status_row(2).substr(32, 15), "[HOME] For Help");
    EXPECT_EQ(status_row(2).substr(51, 7), "(LOCAL)");
    EXPECT_EQ(status_row(2).substr(65, 14), "Time Left : 60");
    EXPECT_EQ(session.screen.cell(2, 24).attribute, 0x70);

    go_remote(2400);
    draw_status_line(session, StatusLineDraw::kClearFirst);
    EXPECT_EQ(status_row(2).substr(51, 6), "(2400)");  // starts in column 52

    fake.keyboard.type(std::string("\0\x47", 2) + "z");  // Home shows the sysop keys
    EXPECT_EQ(get_key(), 'z');
    EXPECT_EQ(status_row(1).substr(1, 19), "[F6] Take 5 Minutes");
    EXPECT_EQ(status_row(1).substr(29, 21), "[ALT]+[D] Drop To DOS");
    EXPECT_EQ(status_row(1).substr(64, 14), "[F9] Quit Door");
    EXPECT_EQ(status_row(2).substr(1, 19), "[F7] Give 5 Minutes");
    EXPECT_EQ(status_row(2).substr(29, 15), "[F10] Chat Mode");
}

TEST_F(DoorInput, StatusLineNeverDisturbsTheDoorWindow) {
    session.call.user_name = std::string(200, 'N');  // longer than its field: cut
    door_gotoxy(session, 10, 5);
    door_set_color(session, 14, 1);
    draw_status_line(session, StatusLineDraw::kClearFirst);
    EXPECT_EQ(session.screen.cursor_column(), 10);
    EXPECT_EQ(session.screen.cursor_row(), 5);
    EXPECT_EQ(session.local_console.attribute(), 0x1E);
    EXPECT_EQ(status_row(1), " " + std::string(33, 'N') + std::string(31, ' ') + "Time On  :   0 ");
    EXPECT_EQ(session.screen.window().bottom, 23);
}

// On a terminal of 24 rows, where row 25 is never seen, the whole status line
// stands in row 24; a resize back to 25 rows brings the two rows again.
TEST_F(DoorInput, StatusLineInOneRowOnA24RowTerminal) {
    platform.display = &fake.display;
    fake.display.terminal_rows = 24;
    session.call.user_name = "Aldric Fenwood of the Northern Reaches";
    session.call.program_title = "Tharnwold";
    session.call.security_level = 25;
    go_remote(38400);
    draw_status_line(session, StatusLineDraw::kUpdate);
    EXPECT_EQ(status_row(1),
              " Aldric Fenwood of the No  (38400)    Sec 25    On   0  Left  60    [HOME] Help ");
    EXPECT_EQ(status_row(2), std::string(80, ' '));

    fake.keyboard.type(std::string("\0\x47", 2) + "z");  // Home: the sysop keys, in one row
    EXPECT_EQ(get_key(), 'z');
    EXPECT_EQ(status_row(1), " [F6] -5 Min  [F7] +5 Min  [F9] Quit  [F10] Chat  [ALT]+[D] DOS" +
                                 std::string(17, ' '));
    fake.keyboard.type(std::string("\0\x47", 2) + "z");
    EXPECT_EQ(get_key(), 'z');

    fake.display.terminal_rows = 25;
    draw_status_line(session, StatusLineDraw::kUpdate);
    EXPECT_EQ(status_row(1).substr(0, 35), " Aldric Fenwood of the Northern Re ");
    EXPECT_EQ(status_row(1).substr(35, 9), "Tharnwold");
    EXPECT_EQ(status_row(2).substr(1, 18), "Security Level: 25");
    fake.display.terminal_rows = 24;
    draw_status_line(session, StatusLineDraw::kUpdate);
    EXPECT_EQ(status_row(2), std::string(80, ' '));
    platform.display = nullptr;
}

TEST_F(DoorInput, MinutesOnAcrossMidnight) {
    fake.clock.start_seconds = 23 * 3600 + 58 * 60;
    session.input.start_seconds = platform.clock->seconds_since_midnight();
    fake.clock.now_ms = 5 * 60 * 1000;  // 00:03
    EXPECT_EQ(minutes_on(session), 5);
    draw_status_line(session, StatusLineDraw::kUpdate);
    EXPECT_EQ(status_row(1).substr(65, 14), "Time On  :   5");
}

// An idle wait blocks until its next deadline and wakes for nothing else:
// the end of an idle period, the time limit, and (while the sysop's screen
// shows the status line) the next minute of its clock.
TEST_F(DoorInput, AnIdleWaitWakesOnlyForItsDeadlines) {
    struct Case {
        const char* name;
        bool display;
        int32_t door_started_before_s;  // the door's start, before the wait's
        int64_t key_at_ms;
        int64_t waits;
        const char* time_on;  // what the status line shows when the key comes
    };
    const Case cases[] = {
        // At 61 and 122 seconds, then the key.
        {"the idle periods", false, 0, 150000, 3, "Time On  :   2"},
        // At 60, 61, 120 and 122 seconds, then the key.
        {"and the status line's minutes", true, 0, 150000, 5, "Time On  :   2"},
        // At 30 seconds, then the key.
        {"which need not fall with the idle periods", true, 30, 45000, 2, "Time On  :   1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform machine{FakePlatform::Options{true, false, false}};
        machine.install();
        platform.display = c.display ? &machine.display : nullptr;
        Session call;
        call.input.start_seconds =
            platform.clock->seconds_since_midnight() - c.door_started_before_s;
        machine.keyboard.type_at(c.key_at_ms, "q");
        EXPECT_EQ(door_get_key(call), 'q');
        EXPECT_EQ(machine.clock.now_ms, c.key_at_ms);
        EXPECT_EQ(machine.waiter.waits, c.waits);
        auto row = call.screen.row_text(24);
        EXPECT_EQ(std::string(row.begin() + 65, row.begin() + 79), c.time_on);
    }
}

}  // namespace
