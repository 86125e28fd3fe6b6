// The main line with a scripted caller on standard input and output: the
// banner, the two terminal queries, the forced modes and the main menu keys.

#include <gtest/gtest.h>

#include "door/call_info.h"
#include "state/game_state.h"
#include "test_support.h"

namespace {

const std::string kEnd = kAnsiLineEnd;
const std::string kBanner = "!|*" + kEnd + "Tharnwold" + kEnd + "Version 1.20 / 18 September 1993" +
                            kEnd + std::string(32, '-') + kEnd;
const std::string kRipQuery = "\x1b[!" + kEnd;
const std::string kAnsiQuery = "\x1b[6n\b \b\b \b\b \b\b \b";

TEST(MainLine, AnsiCallerSeesBannerQueriesAndMenu) {
    DoorSession session(FakePlatform::Options{false, false, true});
    auto words = stdio_caller(session, "Aldric Fenwood");
    session.dir.write("TW01.ANS", "\x1b[1;1H[I] [G] [V] [L]\r\n");
    session.fake.line.answer_after("\x1b[6n", "\x1b[12;1R");
    session.fake.line.answer_after("[L]", "l");
    EXPECT_EQ(session.run(words), 0);
    EXPECT_TRUE(bytes_equal(
        kBanner + kRipQuery + kAnsiQuery + "\x1b[1;1H[I] [G] [V] [L]" + kEnd + "\x1b[0;37;40m",
        session.fake.line.sent));
    EXPECT_FALSE(rip_mode);
    EXPECT_TRUE(call_info.ansi_mode);
    EXPECT_EQ(call_info.program_title, "Tharnwold");
    EXPECT_TRUE(session.fake.line.closed);
}

TEST(MainLine, RipCallerGetsTheRipMenuAndAResetAtTheEnd) {
    DoorSession session(FakePlatform::Options{false, false, true});
    auto words = stdio_caller(session, "Aldric Fenwood");
    session.dir.write("TW01.RIP", "!|*\r\n!|1U0A0A00001D00<>Leave<>L|#\r\n");
    session.fake.line.answer_after("\x1b[!", "RIPSCRIP015400");
    session.fake.line.answer_after("\x1b[6n", "\x1b[3;1R");
    session.fake.line.answer_after("Leave", "L");
    EXPECT_EQ(session.run(words), 0);
    EXPECT_TRUE(rip_mode);
    const std::string& sent = session.fake.line.sent;
    ASSERT_GE(sent.size(), 5u);
    EXPECT_TRUE(bytes_equal("<>Leave<>L|#" + kEnd + "!|*" + kEnd + "\x1b[0;37;40m",
                            sent.substr(sent.rfind("<>Leave"))));
}

TEST(MainLine, TerminalWithoutAnsiOrRipMayRefuseBothForcedModes) {
    DoorSession session(FakePlatform::Options{false, false, true});
    auto words = stdio_caller(session, "Plain Caller");
    session.fake.line.answer_after("[Y/N]", "xn");
    session.fake.line.answer_after("ANSI sequences? [Y/N]", "N");
    EXPECT_EQ(session.run(words), 0);
    // The terminal did not answer the ANSI query, so the questions go out as
    // plain lines; after the refusal nothing more is sent.
    const std::string prompt =
        "Tharnwold ------------------------------------\r\n"
        "This game cannot be played without either ANSI.SYS\r\n"
        "or RIPTERM capatibles. Sorry, but without them,   \r\n"
        "you cannot continue.\r\n" +
        std::string(50, '-') +
        "\r\nDo you want to force RIP sequences? [Y/N]\r\n"
        "Do you want to force ANSI sequences? [Y/N]\r\n";
    EXPECT_TRUE(bytes_equal(kBanner + kRipQuery + kAnsiQuery + prompt, session.fake.line.sent));
    EXPECT_FALSE(call_info.ansi_mode);
    EXPECT_FALSE(session.dir.exists("GAMEDAT.MAP"));
}

TEST(MainLine, ForcingRipSetsBothModes) {
    DoorSession session(FakePlatform::Options{false, false, true});
    auto words = stdio_caller(session, "Plain Caller");
    session.fake.line.answer_after("RIP sequences? [Y/N]", "y");
    session.fake.line.answer_after("[Y/N]", "L");
    EXPECT_EQ(session.run(words), 0);
    EXPECT_TRUE(rip_mode);
    EXPECT_TRUE(call_info.ansi_mode);
}

TEST(MainLine, ForcingAnsi) {
    DoorSession session(FakePlatform::Options{false, false, true});
    auto words = stdio_caller(session, "Plain Caller");
    session.fake.line.answer_after("RIP sequences? [Y/N]", "n");
    session.fake.line.answer_after("ANSI sequences? [Y/N]", "Y");
    session.fake.line.answer_after("ANSI sequences? [Y/N]", "L");
    EXPECT_EQ(session.run(words), 0);
    EXPECT_FALSE(rip_mode);
    EXPECT_TRUE(call_info.ansi_mode);
}

TEST(MainLine, HangUpAtTheMainMenuEndsTheDoorWithExitZero) {
    DoorSession session(FakePlatform::Options{false, false, true});
    auto words = stdio_caller(session, "Aldric Fenwood");
    session.fake.line.answer_after("\x1b[6n", "\x1b[12;1R");
    session.fake.line.hang_up_at(10000);
    EXPECT_EQ(session.run(words), 0);
    EXPECT_LT(session.fake.clock.now_ms, 12000);
}

}  // namespace
