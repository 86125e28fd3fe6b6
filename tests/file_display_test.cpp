// Prepared files sent to the caller with the pause prompt, and the terminal
// tests for ANSI and RIPscrip.

#include <gtest/gtest.h>

#include "door/call/call_info.h"
#include "door/call/program_end.h"
#include "door/io/caller_line.h"
#include "door/io/door_input.h"
#include "door/io/file_display.h"
#include "door/io/terminal_detection.h"
#include "door/platform/platform.h"
#include "test_support.h"

namespace {

const std::string kLineEnd = "\x1b[0;37;40m\r\n\x1b[0;37;40m";
const std::string kPrompt = "\x1b[0;1;37;40m<S>top, <N>onstop, <ENTER> to continue\x1b[0;37;40m";

std::string erase_prompt() {
    std::string bytes;
    for (int i = 0; i < 38; ++i) bytes += "\b \b";
    return bytes;
}

std::string numbered_lines(int from, int to) {
    std::string bytes;
    for (int i = from; i <= to; ++i) bytes += "line " + std::to_string(i) + "\r\n";
    return bytes;
}

std::string shown_lines(int from, int to) {
    std::string bytes;
    for (int i = from; i <= to; ++i) bytes += "line " + std::to_string(i) + kLineEnd;
    return bytes;
}

// A caller on a 2,400 bps line, with the sysop's keyboard.
struct CallerAt2400 {
    CallerAt2400() {
        fake.install();
        session.screen.set_window(1, 1, 80, 23);
        session.input.start_seconds = platform.clock->seconds_since_midnight();
        session.call.baud_rate = 2400;
        serial_attach(session, &fake.line);
    }
    std::string sent() {
        serial_flush(session);
        return fake.line.sent;
    }

    FakePlatform fake{FakePlatform::Options{true, false, true}};
    Session session;
};

class FileDisplay : public ::testing::Test {
  protected:
    std::string sent() { return call.sent(); }

    TempDir dir;
    CallerAt2400 call;
    FakePlatform& fake = call.fake;
    Session& session = call.session;
};

TEST_F(FileDisplay, PausesEveryTwentyFourLines) {
    dir.write("SIXTY.TXT", numbered_lines(1, 60));
    fake.line.answer_after("continue", "\r");
    fake.line.answer_after("continue", "\r");
    door_show_file(session, "SIXTY.TXT", FilePaging::kPaged);
    std::string expected = shown_lines(1, 24) + kPrompt + erase_prompt() + shown_lines(25, 48) +
                           kPrompt + erase_prompt() + shown_lines(49, 60);
    EXPECT_TRUE(bytes_equal(expected, sent()));
}

TEST_F(FileDisplay, NonstopAndStopAnswers) {
    dir.write("SIXTY.TXT", numbered_lines(1, 60));
    fake.line.answer_after("continue", "xn");  // other keys are ignored; lower case works
    door_show_file(session, "SIXTY.TXT", FilePaging::kPaged);
    EXPECT_TRUE(
        bytes_equal(shown_lines(1, 24) + kPrompt + erase_prompt() + shown_lines(25, 60), sent()));

    size_t before = sent().size();
    fake.line.answer_after("continue", "s");
    door_show_file(session, "SIXTY.TXT", FilePaging::kPaged);
    EXPECT_TRUE(bytes_equal(shown_lines(1, 24) + kPrompt, sent().substr(before)));
}

TEST_F(FileDisplay, LineRules) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"A.TXT", "one\r\ntwo", "one" + kLineEnd + "two" + kLineEnd},
        {"B.TXT", "one\r\n", "one" + kLineEnd},
        {"C.TXT", "", kLineEnd},  // an empty file still sends one empty line
        {"D.TXT", std::string("top\r\nhalf\x1a more\r\n", 17),
         "top" + kLineEnd + "half" + kLineEnd},
        {"E.TXT", "lone\nfeed\r", "lone\nfeed" + kLineEnd},  // a lone LF stays in the line
        {"F.TXT", "a\rb\r\r", "a" + kLineEnd + "b" + kLineEnd + kLineEnd},
        {"G.TXT", std::string(300, 'x'), std::string(255, 'x') + kLineEnd},
    };
    for (const Case& c : cases) {
        dir.write(c.name, c.bytes);
        fake.line.sent.clear();
        door_show_file(session, c.name, FilePaging::kNonstop);
        EXPECT_TRUE(bytes_equal(c.shown, sent())) << c.name;
    }
    fake.line.sent.clear();
    door_show_file(session, "MISSING.TXT", FilePaging::kPaged);
    EXPECT_EQ(sent(), "");
}

// A RIPscrip screen for a RIPscrip terminal: every line with CR LF alone, so
// that a filled polygon of a sysop's own screen, whose line does not end in
// "|#", is still drawn.
TEST_F(FileDisplay, RipscripScreenLinesEndInCrLfAlone) {
    const std::string screen = "!|*\r\n!|p0300000A000A0A\r\n!|1U0A0A00001D00<>Leave<>L|#\r";
    dir.write("OWN.RIP", screen);
    door_show_file(session, "OWN.RIP", FilePaging::kNonstop, FileLines::kRipscrip);
    EXPECT_TRUE(bytes_equal(screen + "\n", sent()));
}

// The caller's terminal as a script: bytes that arrive some milliseconds after
// the queries went out (the fixture's clock starts at 0).
struct Arrival {
    int64_t at_ms;
    std::string bytes;
};

struct TerminalCase {
    const char* name;
    std::vector<Arrival> answers;
    bool rip, ansi;
    int64_t ends_at_ms;  // when the test is over
    std::string left;    // what stays for the main menu
};

// A RIPscrip answer is taken until the end of the ANSI wait, before or after
// the cursor report: the test ends as soon as both answers are in, and a
// terminal that gives only the cursor report waits out the wait, in case a
// RIPscrip answer is still on its way. Bytes that answer nothing are dropped.
TEST(TerminalDetection, EndsWhenTheAnswersAreIn) {
    const std::string ansi_query = "\x1b[6n\b \b\b \b\b \b\b \b";
    const TerminalCase cases[] = {
        {"RIPterm", {{2, "RIPSCRIP015410\x1b[24;1R"}}, true, true, 2, ""},
        {"an ANSI terminal", {{5, "\x1b[12;1R"}}, false, true, 3000, ""},
        {"a terminal that answers nothing", {}, false, false, 3000, ""},
        {"answers in pieces",
         {{5, "RIP"}, {30, "SCRIP0154"}, {60, "10\x1b[1"}, {90, "2;1R"}},
         true,
         true,
         90,
         ""},
        {"a report split across reads",
         {{5, "\x1b"}, {40, "[12;"}, {80, "1R"}},
         false,
         true,
         3000,
         ""},
        {"a RIPscrip answer twice",
         {{5, "RIPSCRIP015410RIPSCRIP015410\x1b[24;1R"}},
         true,
         true,
         5,
         ""},
        {"a lower-case r", {{5, "ripscrip015410\x1b[24;1R"}}, false, true, 3000, ""},
        {"garbage before the report", {{5, "\x07zq"}, {100, "\x1b[3;1R"}}, false, true, 3000, ""},
        {"a late report", {{2900, "\x1b[12;1R"}}, false, true, 3000, ""},
        // Between 2.5 s and 3 s, and the cursor report in the same packet.
        {"a RIPscrip answer late in the wait",
         {{2600, "RIPSCRIP015410\x1b[12;1R"}},
         true,
         true,
         2600,
         ""},
        {"the cursor report first, the RIPscrip answer after",
         {{5, "\x1b[12;1R"}, {2800, "RIPSCRIP015410"}},
         true,
         true,
         2800,
         ""},
        {"a RIPscrip answer that stops short",
         {{5, "\x1b[12;1R"}, {900, "RIPSC"}},
         true,
         true,
         1900,
         ""},
        {"keys typed after the answers",
         {{5, "RIPSCRIP015410\x1b[12;1R"}, {200, "g"}},
         true,
         true,
         5,
         "g"},
        {"keys typed during the wait", {{5, "\x1b[12;1R"}, {200, "g"}}, false, true, 3000, ""},
        {"RIPscrip without ANSI", {{5, "RIPSCRIP015410"}}, true, false, 3000, ""},
        {"keys on a plain terminal", {{2600, "x"}, {2700, "y"}}, false, false, 3000, ""},
        {"a report cut short", {{5, "\x1b[12"}}, false, true, 3000, ""},
        {"a report cut short, then the RIPscrip answer",
         {{5, "\x1b[12"}, {1500, "RIPSCRIP015410"}},
         true,
         true,
         1500,
         ""},
    };
    for (const TerminalCase& c : cases) {
        CallerAt2400 call;
        FakePlatform& fake = call.fake;
        call.session.settings.charset = CallerCharset::kCp437;  // no UTF-8 test here
        fake.line.send_now("typed ahead");                      // before the queries: dropped
        for (const Arrival& a : c.answers) fake.line.send_at(a.at_ms, a.bytes);
        TerminalModes modes = detect_terminal(call.session);
        EXPECT_EQ(modes.rip, c.rip) << c.name;
        EXPECT_EQ(modes.ansi, c.ansi) << c.name;
        EXPECT_EQ(fake.clock.now_ms, c.ends_at_ms) << c.name;
        // Both queries went out in one write, before any answer was read.
        EXPECT_TRUE(bytes_equal("\x1b[!" + kLineEnd + ansi_query, call.sent())) << c.name;
        EXPECT_EQ(fake.line.send_calls, 1u) << c.name;
        fake.clock.now_ms = 10000;
        std::string left;
        while (serial_data_waiting(call.session))
            left += static_cast<char>(*serial_read_byte(call.session));
        EXPECT_TRUE(bytes_equal(c.left, left)) << c.name;
    }
}

// With CHARSET AUTO an ANSI terminal that is not RIPscrip is tested for
// UTF-8 once its answers are in: the column of the cursor report after the
// test character says what the terminal shows. The test ends on the report
// and is rubbed out; anything but a whole report gives code page 437.
TEST(TerminalDetection, TheUtf8TestAfterTheAnswers) {
    using Utf8Test = TerminalModes::Utf8Test;
    struct Utf8Case {
        const char* name;
        CallerCharset charset;
        std::string answers;      // to the queries, 5 ms after them
        std::string test_answer;  // to the test, at once ("" for none)
        Utf8Test test;
        int64_t ends_at_ms;
    };
    const std::string report = "\x1b[12;1R";
    const Utf8Case cases[] = {
        {"a UTF-8 terminal", CallerCharset::kAuto, report, kUtf8TestAnswer, Utf8Test::kUtf8, 3000},
        {"a code page 437 terminal", CallerCharset::kAuto, report, kCp437TestAnswer,
         Utf8Test::kCp437, 3000},
        {"a terminal that shows 8 columns for it", CallerCharset::kAuto, report, "\x1b[12;9R",
         Utf8Test::kCp437, 3000},
        {"no answer to the test", CallerCharset::kAuto, report, "", Utf8Test::kNoAnswer, 6000},
        {"garbage for an answer", CallerCharset::kAuto, report, "zq!", Utf8Test::kNoAnswer, 6000},
        {"a report without a column", CallerCharset::kAuto, report, "\x1b[12R", Utf8Test::kNoAnswer,
         3000},
        {"an answer of another kind", CallerCharset::kAuto, report, "\x1b[?1;2c",
         Utf8Test::kNoAnswer, 3000},
        {"garbage, then the report", CallerCharset::kAuto, report, "xx\x1b[12;2R", Utf8Test::kUtf8,
         3000},
        {"RIPterm", CallerCharset::kAuto, "RIPSCRIP015410" + report, kUtf8TestAnswer,
         Utf8Test::kNotMade, 5},
        {"a terminal that answers nothing", CallerCharset::kAuto, "", kUtf8TestAnswer,
         Utf8Test::kNotMade, 3000},
        {"CHARSET UTF-8", CallerCharset::kUtf8, report, kUtf8TestAnswer, Utf8Test::kNotMade, 3000},
        {"CHARSET CP437", CallerCharset::kCp437, report, kUtf8TestAnswer, Utf8Test::kNotMade, 3000},
    };
    const std::string queries = "\x1b[!" + kLineEnd + "\x1b[6n\b \b\b \b\b \b\b \b";
    for (const Utf8Case& c : cases) {
        CallerAt2400 call;
        FakePlatform& fake = call.fake;
        call.session.settings.charset = c.charset;
        if (!c.answers.empty()) fake.line.send_at(5, c.answers);
        if (!c.test_answer.empty()) fake.line.answer_after(kUtf8Test, c.test_answer);
        TerminalModes modes = detect_terminal(call.session);
        EXPECT_EQ(modes.utf8_test, c.test) << c.name;
        EXPECT_EQ(fake.clock.now_ms, c.ends_at_ms) << c.name;
        bool tested = c.test != Utf8Test::kNotMade;
        EXPECT_TRUE(bytes_equal(queries + (tested ? kUtf8Test + kUtf8TestRubOut : ""), call.sent()))
            << c.name;
    }
}

TEST_F(FileDisplay, DetectTerminalWaitsLongerForASlowLine) {
    session.call.baud_rate = 1200;
    TerminalModes modes = detect_terminal(session);
    EXPECT_FALSE(modes.rip || modes.ansi);
    EXPECT_EQ(fake.clock.now_ms, 6000);

    // A RIPscrip answer five seconds late is still taken on that line.
    fake.line.send_at(11000, "RIPSCRIP015410\x1b[24;1R");
    modes = detect_terminal(session);
    EXPECT_TRUE(modes.rip && modes.ansi);
    EXPECT_EQ(fake.clock.now_ms, 11000);
}

TEST_F(FileDisplay, DetectTerminalInALocalCallWaitsForNothing) {
    serial_close(session);
    TerminalModes modes = detect_terminal(session);
    EXPECT_FALSE(modes.rip);
    EXPECT_TRUE(modes.ansi);
    EXPECT_EQ(fake.clock.now_ms, 0);
    EXPECT_EQ(fake.line.sent, "");
    EXPECT_TRUE(bytes_equal("\x1b[!" + kLineEnd, fake.keyboard.transcript));
}

TEST_F(FileDisplay, AHangUpDuringDetectionEndsTheCallAtOnce) {
    fake.line.hang_up_after("\x1b[6n");
    EXPECT_EQ(exit_code_of(session, [&] { detect_terminal(session); }), 0);
    EXPECT_LT(fake.clock.now_ms, 100);
}

TEST(TerminalDetection, TheBbsEndingTheDoorEndsTheWaitAtOnce) {
    CallerAt2400 call;
    call.fake.waiter.stop_at_ms = 40;
    EXPECT_EQ(exit_code_of(call.session, [&] { detect_ansi(call.session); }), 0);
    EXPECT_LT(call.fake.clock.now_ms, 100);
}

TEST_F(FileDisplay, DetectAnsiAlone) {
    fake.line.send_now("typed ahead");
    fake.line.answer_after("\x1b[6n", "\x1b[12;1R");
    fake.line.send_at(500, "k");
    EXPECT_TRUE(detect_ansi(session));
    EXPECT_TRUE(bytes_equal("\x1b[6n\b \b\b \b\b \b\b \b", sent()));
    EXPECT_EQ(fake.clock.now_ms, 0);  // the whole report came at once
    fake.clock.now_ms = 1000;
    ASSERT_TRUE(serial_data_waiting(session));
    EXPECT_EQ(serial_read_byte(session), 'k');  // a key after the answer is the game's

    int64_t start = fake.clock.now_ms;
    EXPECT_FALSE(detect_ansi(session));
    EXPECT_EQ(fake.clock.now_ms - start, 3000);

    serial_close(session);
    start = fake.clock.now_ms;
    EXPECT_TRUE(detect_ansi(session));
    EXPECT_EQ(fake.clock.now_ms, start);
}

TEST_F(FileDisplay, ASysopKeyTypedDuringDetectionNeitherEndsNorSpinsTheWait) {
    fake.keyboard.type("x");
    EXPECT_FALSE(detect_ansi(session));
    // The wait still took its three seconds, in short blocking waits.
    EXPECT_EQ(fake.clock.now_ms, 3000);
    EXPECT_LT(fake.waiter.waits, 80);
    EXPECT_TRUE(fake.keyboard.key_waiting());  // the key is left for the game
}

}  // namespace
