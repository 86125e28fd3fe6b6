// The main line with a scripted caller on standard input and output: the
// banner, the two terminal queries, the forced modes and the main menu keys.

#include <gtest/gtest.h>

#include "door/call/call_info.h"
#include "door/call/program_end.h"
#include "door/platform/file_lock.h"
#include "state/game_state.h"
#include "state/world_gen.h"
#include "test_support.h"

namespace {

const std::string kEnd = kAnsiLineEnd;
// A carriage return first: the BBS may have left its last line without a
// line end, and "!|*" is a RIPscrip command only at the start of a line.
const std::string kBanner = "\r!|*" + kEnd + "Tharnwold" + kEnd +
                            "Version 1.20 / 18 September 1993" + kEnd + std::string(32, '-') + kEnd;
const std::string kRipQuery = "\x1b[!" + kEnd;
const std::string kAnsiQuery = "\x1b[6n\b \b\b \b\b \b\b \b";

TEST(MainLine, AnsiCallerSeesBannerQueriesAndMenu) {
    DoorSession session(FakePlatform::Options{false, false, true});
    auto words = stdio_caller(session, "Aldric Fenwood");
    session.dir.write("TW01.ANS", "\x1b[1;1H[I] [G] [V] [L]\r\n");
    session.fake.line.answer_after("\x1b[6n", "\x1b[12;1R");
    session.fake.line.answer_after(kUtf8Test, kCp437TestAnswer);
    session.fake.line.answer_after("[L]", "l");
    EXPECT_EQ(session.run(words), 0);
    EXPECT_TRUE(bytes_equal(kBanner + kRipQuery + kAnsiQuery + kUtf8Test + kUtf8TestRubOut +
                                "\x1b[1;1H[I] [G] [V] [L]" + kEnd + "\x1b[0;37;40m",
                            session.fake.line.sent));
    EXPECT_FALSE(session.door.call.rip_mode);
    EXPECT_TRUE(session.door.call.ansi_mode);
    EXPECT_EQ(session.door.call.program_title, "Tharnwold");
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
    EXPECT_TRUE(session.door.call.rip_mode);
    // A carriage return after the ANSI query puts the menu's first "!|" at the
    // start of a line without moving the terminal's text cursor; the menu's
    // lines end in CR LF alone, with no colour framing.
    EXPECT_TRUE(bytes_equal(kBanner + kRipQuery + kAnsiQuery + "\r!|*\r\n" +
                                "!|1U0A0A00001D00<>Leave<>L|#\r\n" + "!|*" + kEnd + "\x1b[0;37;40m",
                            session.fake.line.sent));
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
    EXPECT_FALSE(session.door.call.ansi_mode);
    EXPECT_FALSE(session.dir.exists("GAMEDAT.MAP"));
}

TEST(MainLine, ForcingRipSetsBothModes) {
    DoorSession session(FakePlatform::Options{false, false, true});
    auto words = stdio_caller(session, "Plain Caller");
    session.fake.line.answer_after("RIP sequences? [Y/N]", "y");
    session.fake.line.answer_after("[Y/N]", "L");
    EXPECT_EQ(session.run(words), 0);
    EXPECT_TRUE(session.door.call.rip_mode);
    EXPECT_TRUE(session.door.call.ansi_mode);
}

TEST(MainLine, ForcingAnsi) {
    DoorSession session(FakePlatform::Options{false, false, true});
    auto words = stdio_caller(session, "Plain Caller");
    session.fake.line.answer_after("RIP sequences? [Y/N]", "n");
    session.fake.line.answer_after("ANSI sequences? [Y/N]", "Y");
    session.fake.line.answer_after("ANSI sequences? [Y/N]", "L");
    EXPECT_EQ(session.run(words), 0);
    EXPECT_FALSE(session.door.call.rip_mode);
    EXPECT_TRUE(session.door.call.ansi_mode);
}

TEST(MainLine, HangUpAtTheMainMenuEndsTheDoorWithExitZero) {
    DoorSession session(FakePlatform::Options{false, false, true});
    auto words = stdio_caller(session, "Aldric Fenwood");
    session.fake.line.answer_after("\x1b[6n", "\x1b[12;1R");
    session.fake.line.hang_up_at(10000);
    EXPECT_EQ(session.run(words), 0);
    EXPECT_LT(session.fake.clock.now_ms, 12000);
}

TEST(MainLine, FirstStartCreatesTheWorldAndLaterStartsOnlyReadIt) {
    std::string first_world;
    {
        DoorSession session(FakePlatform::Options{false, false, true});
        auto words = stdio_caller(session, "Aldric Fenwood");
        session.fake.line.answer_after("\x1b[6n", "\x1b[12;1R");
        session.fake.line.answer_after(kUtf8TestRubOut, "L");
        EXPECT_EQ(session.run(words), 0);
        first_world = session.dir.read("GAMEDAT.MAP");
        ASSERT_EQ(first_world.size(), 25500u);
        // The world of seed 0: every fresh installation gets this one.
        GameState world;
        Dice dice;
        generate_world(world, dice);
        EXPECT_TRUE(first_world == serialise_game(world));
    }
    {
        DoorSession session(FakePlatform::Options{false, false, true});
        auto words = stdio_caller(session, "Aldric Fenwood");
        // A second start finds the file and leaves it as it is, even one that
        // differs from what this run would generate.
        std::string changed = first_world;
        changed[0] = '~';
        session.dir.write("GAMEDAT.MAP", changed);
        session.fake.line.answer_after("\x1b[6n", "\x1b[12;1R");
        session.fake.line.answer_after(kUtf8TestRubOut, "L");
        EXPECT_EQ(session.run(words), 0);
        EXPECT_TRUE(session.dir.read("GAMEDAT.MAP") == changed);
        EXPECT_EQ(session.world.map[0][0].terrain, '~');
    }
}

TEST(MainLine, AShortSaveFileStopsTheProgramWithAnErrorCode) {
    DoorSession session(FakePlatform::Options{false, false, true});
    auto words = stdio_caller(session, "Aldric Fenwood");
    session.dir.write("GAMEDAT.MAP", std::string(25499, '.'));
    session.fake.line.answer_after("\x1b[6n", "\x1b[12;1R");
    EXPECT_EQ(session.run(words), static_cast<int>(RuntimeError::kLoadFailed));
    EXPECT_EQ(session.dir.read("GAMEDAT.MAP").size(), 25499u);
    ASSERT_EQ(session.door.error_reports.size(), 1u);
    EXPECT_NE(session.door.error_reports[0].find("GAMEDAT.MAP"), std::string::npos);
}

// A caller presses G while another node holds the game's lock, reads the
// message, answers with the space bar and leaves. `menu` is the main menu
// screen's text, `answer` the caller's terminal's reply to `query`.
// Returns everything the caller was sent.
// A caller on standard input and output, a world on disk and another node
// holding the game's lock.
struct BusyWorld {
    BusyWorld(const std::string& menu_file, const std::string& menu) {
        session.dir.write(menu_file, menu + "\r\n");
        GameState world;
        Dice dice;
        generate_world(world, dice);
        session.dir.write("GAMEDAT.MAP", serialise_game(world));
        std::string error;
        EXPECT_EQ(other_node.try_lock(session.dir.path() + "/GAMEDAT.LCK", error),
                  FileLock::Result::kLocked);
    }
    DoorSession session{FakePlatform::Options{false, false, true}};
    std::vector<std::string> words = stdio_caller(session, "Aldric Fenwood");
    FileLock other_node;
};

std::string visit_busy_world(const std::string& menu_file, const std::string& menu,
                             const std::string& query, const std::string& answer) {
    BusyWorld busy(menu_file, menu);
    DoorSession& session = busy.session;
    auto& words = busy.words;
    session.fake.line.answer_after(query, answer);
    session.fake.line.answer_after(menu, "G");
    session.fake.line.answer_after("ontinue", " ");
    session.fake.line.answer_after(menu, "L");
    EXPECT_EQ(session.run(words), 0);
    EXPECT_GE(session.fake.clock.now_ms, 2000);  // G waited a moment for the lock first
    return session.fake.line.sent;
}

TEST(MainLine, AVisitWhileAnotherNodeIsInTheGameIsTurnedAway) {
    const std::string sent = visit_busy_world("TW01.ANS", "MENU", "\x1b[6n", "\x1b[12;1R");
    size_t busy = sent.find("\x1b[2J");
    ASSERT_NE(busy, std::string::npos);
    EXPECT_TRUE(bytes_equal(
        std::string("\x1b[2J\x1b[H\x1b[8;1H\x1b[0;1;33;40mAnother player is in the world of "
                    "Tharnwold right now.") +
            "\x1b[0;37;40m\r\n\x1b[0;1;33;40m\x1b[10;1H\x1b[0;37;40mOnly one player at "
            "a time can take a turn; please try again in a few minutes." +
            kEnd +
            "\x1b[20;1H\x1b[0;33;40mPress\x1b[0;1;33;40m[SPC]\x1b[0;33;40m to "
            "continue\x1b[0;37;40m\r\n\x1b[0;33;40m" +
            "MENU",
        sent.substr(busy, sent.find("MENU", busy) + 4 - busy)));
}

// A caller who hangs up while G waits for another node's lock ends the call
// then, with the carrier message, not when the wait would have run out.
TEST(MainLine, AHangUpDuringTheWaitForTheLockEndsTheCallAtOnce) {
    BusyWorld busy("TW01.ANS", "MENU");
    DoorSession& session = busy.session;
    auto& words = busy.words;
    session.fake.line.answer_after("\x1b[6n", "\x1b[12;1R");
    session.fake.line.send_at(10000, "G");
    session.fake.line.hang_up_at(10300);
    EXPECT_EQ(session.run(words), 0);
    // The message is for the sysop's screen: the caller's line is gone.
    const std::string& local = session.fake.keyboard.transcript;
    EXPECT_NE(local.find("Loss of Carrier Detected!  Returning to BBS!"), std::string::npos);
    EXPECT_EQ(local.find("Another player"), std::string::npos);
    EXPECT_EQ(session.fake.clock.now_ms, 10300);
}

// Another node holds the lock while there is no world on disk (a sysop's
// command making a new one, say): the first start waits for it, and when it
// stays held tells the caller the game is busy and ends, never writing a
// world without the lock.
TEST(MainLine, AFirstStartNeverMakesTheWorldWithoutTheLock) {
    DoorSession session(FakePlatform::Options{false, false, true});
    auto words = stdio_caller(session, "Aldric Fenwood");
    FileLock other_node;
    std::string error;
    ASSERT_EQ(other_node.try_lock(session.dir.path() + "/GAMEDAT.LCK", error),
              FileLock::Result::kLocked);
    session.fake.line.answer_after("\x1b[6n", "\x1b[12;1R");
    session.fake.line.answer_after("ontinue", " ");
    EXPECT_EQ(session.run(words), 0);
    EXPECT_NE(session.fake.line.sent.find("Another player is in the world of Tharnwold right now."),
              std::string::npos);
    EXPECT_GE(session.fake.clock.now_ms, 30000);  // the lock was waited for first
    EXPECT_FALSE(session.dir.exists("GAMEDAT.MAP"));
}

TEST(MainLine, TheBusyWorldMessageInRipscrip) {
    const std::string sent = visit_busy_world("TW01.RIP", "!|MENU", "\x1b[!", "RIPSCRIP015400");
    size_t busy = sent.find("!|*", sent.find("!|MENU"));
    ASSERT_NE(busy, std::string::npos);
    // The RIPscrip terminal did not answer the ANSI query, so the lines end plainly.
    EXPECT_TRUE(bytes_equal(
        "!|*\r\n!|Y04000200\r\n!|c0E\r\n!|@0K1OAnother player is in the world|#\r\n!|Y00000100\r\n"
        "!|c0F\r\n!|@0K3COnly one player at a time can take a turn.|#\r\n"
        "!|@0K3WPlease try again in a few "
        "minutes.|#\r\n!|1B460K020X160300080F080700020007000000\r\n"
        "!|1U6O7N00000W00<>Click to Continue<> |#\r\n!|MENU",
        sent.substr(busy, sent.find("!|MENU", busy) + 6 - busy)));
}

}  // namespace

namespace {

// The caller's character set through the whole main line: what the test
// found or the setting says, never UTF-8 for a RIPscrip terminal, and the
// call log's note of it. The menu's frame shows which set the caller got.
TEST(MainLine, TheCharacterSetOfTheCaller) {
    struct Case {
        const char* what;
        const char* setting;
        bool rip;
        const char* report;       // the answer to the cursor query, or none
        std::string test_answer;  // the answer to the UTF-8 test, or none
        const char* forced;       // the answers to the forced modes, or none
        bool utf8;
        const char* note;
    } cases[] = {
        {"a UTF-8 terminal", "", false, "\x1b[12;1R", kUtf8TestAnswer, nullptr, true,
         "UTF-8 (the terminal's answer to the test)"},
        {"a code page 437 terminal", "", false, "\x1b[12;1R", kCp437TestAnswer, nullptr, false,
         "CP437 (the terminal's answer to the test)"},
        {"no answer to the test", "", false, "\x1b[12;1R", "", nullptr, false,
         "CP437 (no answer to the test)"},
        {"RIPterm", "", true, "\x1b[12;1R", "", nullptr, false, "CP437 (a RIPscrip terminal)"},
        {"RIPterm with CHARSET UTF-8", "CHARSET UTF-8\n", true, "\x1b[12;1R", "", nullptr, false,
         "CP437 (a RIPscrip terminal)"},
        {"CHARSET UTF-8", "CHARSET UTF-8\n", false, "\x1b[12;1R", "", nullptr, true,
         "UTF-8 (CHARSET UTF-8)"},
        {"CHARSET CP437", "CHARSET CP437\n", false, "\x1b[12;1R", "", nullptr, false,
         "CP437 (CHARSET CP437)"},
        {"ANSI forced", "", false, nullptr, "", "NY", false, "CP437 (no cursor report)"},
        {"ANSI forced with CHARSET UTF-8", "CHARSET UTF-8\n", false, nullptr, "", "NY", true,
         "UTF-8 (CHARSET UTF-8)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DoorSession session(FakePlatform::Options{false, false, true});
        auto words = stdio_caller(session, "Aldric Fenwood");
        session.dir.write("door.cfg", session.dir.read("door.cfg") + c.setting);
        session.dir.write("TW01.ANS", "\xc9\xcd\xbb MENU\r\n");
        session.dir.write("TW01.RIP", "!|1U0A0A00001D00<>Leave \xfe<>L|#\r\nMENU\r\n");
        FakeLine& line = session.fake.line;
        if (c.rip) line.answer_after("\x1b[!", "RIPSCRIP015410");
        if (c.report != nullptr) line.answer_after("\x1b[6n", c.report);
        if (!c.test_answer.empty()) line.answer_after(kUtf8Test, c.test_answer);
        if (c.forced != nullptr) {
            line.answer_after("RIP sequences? [Y/N]", std::string(1, c.forced[0]));
            line.answer_after("ANSI sequences? [Y/N]", std::string(1, c.forced[1]));
        }
        line.answer_after("MENU", "L");
        EXPECT_EQ(session.run(words), 0);
        const std::string& sent = line.sent;
        if (c.rip) {
            EXPECT_NE(sent.find("<>Leave \xfe<>L|#\r\n"), std::string::npos) << visible(sent);
        } else {
            EXPECT_NE(sent.find(c.utf8 ? "\u2554\u2550\u2557 MENU" : "\xc9\xcd\xbb MENU"),
                      std::string::npos)
                << visible(sent);
        }
        EXPECT_NE(session.fake.standard_error.find(std::string("node 1: character set: ") + c.note +
                                                   "\n"),
                  std::string::npos)
            << session.fake.standard_error;
    }
}

// A local logon is the sysop's own screen: it keeps code page 437 and the
// call log has nothing to say of it.
TEST(MainLine, ALocalLogonHasNoCharacterSetNote) {
    DoorSession session;
    session.dir.write("door.cfg", "gap\n\n\n\n0\nCHARSET UTF-8\n");
    session.fake.keyboard.type_after("name: ", "Bob\r");
    session.fake.keyboard.type_at(20000, "L");
    EXPECT_EQ(session.run({"door.cfg", "/L"}), 0);
    EXPECT_EQ(session.fake.standard_error.find("character set"), std::string::npos);
    EXPECT_FALSE(session.door.line.utf8_terminal);
}

}  // namespace
