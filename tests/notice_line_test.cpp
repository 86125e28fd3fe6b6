// The door's notice line: the idle warning a minute before the idle limit,
// which goes with the next key and leaves the screen as it was, and the end
// of an idle call, which scrolls no 24-row screen.

#include <gtest/gtest.h>

#include <string>

#include "caller_screen_model.h"
#include "door/call/program_end.h"
#include "door/io/door_input.h"
#include "door/io/door_output.h"
#include "door/sysop/sysop_keys.h"
#include "present_fixture.h"
#include "rules_fixture.h"
#include "xterm_model.h"

using namespace std::string_literals;

namespace {

const std::string kWarning = "Still there? Press a key within a minute, or you return to the BBS.";

// A key two and a half idle minutes into the wait: after the warning, before
// the end.
constexpr int64_t kLateKeyMs = 150000;

}  // namespace

// The warning covers row 23 from column 1; with the key the cells it covered
// come back (a blank row is erased, a row with text gets its cells again in
// their colours), and the cursor and colour are where the screen had them.
TEST(NoticeLine, TheIdleWarningGoesWithTheNextKeyInAnsi) {
    struct Case {
        const char* name;
        std::string row_23;  // what the screen shows on row 23 first
        std::string taken_back;
    };
    const Case cases[] = {
        {"blank row", "", sgr(7, 0) + "\x1b[K"},
        {"row with text", sgr(11, 1) + "Gold" + sgr(7, 0) + " and more",
         sgr(11, 1) + "Gold" + sgr(7, 0) + " and more" + std::string(kWarning.size() - 13, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CallerOnLine caller(CallerOnLine::Form::kAnsi);
        if (!c.row_23.empty()) {
            door_gotoxy(caller.session, 1, 23);
            door_write(caller.session, c.row_23);
        }
        door_gotoxy(caller.session, 45, 7);
        door_set_color(caller.session, 10, 0);
        caller.take_sent();
        caller.fake.line.send_at(kLateKeyMs, "x");
        EXPECT_EQ(door_get_key(caller.session), 'x');
        std::string back = at(45, 7) + sgr(10, 0);
        EXPECT_TRUE(
            bytes_equal(at(1, 23) + sgr(14, 0) + kWarning + back + at(1, 23) + c.taken_back + back,
                        caller.take_sent()));
        // The caller's screen is what it was before the warning.
        AnsiCallerScreen before(c.row_23.empty() ? "" : at(1, 23) + c.row_23);
        AnsiCallerScreen now(caller.fake.line.sent);
        EXPECT_EQ(now.text(23), before.text(23));
    }
}

// RIPscrip: the strip under the message is kept on the caller's clipboard and
// pasted back with the key.
TEST(NoticeLine, TheIdleWarningGoesWithTheNextKeyInRip) {
    CallerOnLine caller(CallerOnLine::Form::kRip);
    caller.fake.line.send_at(kLateKeyMs, "x");
    EXPECT_EQ(door_get_key(caller.session), 'x');
    EXPECT_TRUE(bytes_equal(
        "\r" + rip_line("!|1C008DHR8L0") + "\r" + rip_line("!|S0100|B008DHR8L|Y00000100|c0E") +
            rip_line("!|@088E" + kWarning + "|#") + "\r" + rip_line("!|1P008D000"),
        caller.take_sent()));
}

// A key from the sysop takes the warning away as well, before the sysop's
// function goes ahead; a call with neither ANSI nor RIPscrip gets no warning
// it could not take back.
TEST(NoticeLine, TheSysopsKeyTakesTheWarningAwayAndPlainCallsGetNone) {
    {
        CallerOnLine caller(CallerOnLine::Form::kAnsi);
        install_sysop_keys(caller.session);
        caller.fake.keyboard.type_at(kLateKeyMs, "\0\x41"s);  // F7
        caller.fake.line.send_at(kLateKeyMs + 1000, "x");
        EXPECT_EQ(door_get_key(caller.session), 'x');
        std::string sent = caller.take_sent();
        EXPECT_EQ(occurrences(sent, kWarning), 1);
        EXPECT_TRUE(bytes_equal(
            at(1, 23) + sgr(7, 0) + "\x1b[K" + at(1, 1) + sgr(7, 0),
            sent.substr(sent.find(kWarning) + kWarning.size() + (at(1, 1) + sgr(7, 0)).size())));
        EXPECT_EQ(caller.session.call.time_limit, 65);
    }
    {
        CallerOnLine caller(CallerOnLine::Form::kPlain);
        caller.fake.line.send_at(kLateKeyMs, "x");
        EXPECT_EQ(door_get_key(caller.session), 'x');
        EXPECT_EQ(caller.take_sent(), "");
    }
}

// On a terminal of 24 rows the end of an idle call leaves the screen where it
// was: the message on row 23, nothing scrolled.
TEST(NoticeLine, TheIdleEndScrollsNo24RowScreen) {
    CallerOnLine caller(CallerOnLine::Form::kAnsi);
    door_gotoxy(caller.session, 8, 2);
    door_write(caller.session, "WYNN ASHFORD");
    door_gotoxy(caller.session, 45, 11);
    try {
        door_get_key(caller.session);
        ADD_FAILURE() << "the idle call went on";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.reason, CallEnd::kIdle);
    }
    XtermModel screen(24);
    screen.feed(caller.take_sent());
    EXPECT_EQ(screen.row(2).substr(7, 12), "WYNN ASHFORD");
    EXPECT_EQ(screen.row(23), "Keyboard input time has expired!" + std::string(48, ' '));
    EXPECT_EQ(screen.row(24), std::string(80, ' '));
}
