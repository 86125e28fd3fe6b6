// Door start-up: the configuration file, the local logon and every start-up
// error, each ending with exit code 0 and the door's shutdown.

#include <gtest/gtest.h>

#include "door/call/call_info.h"
#include "door/call/program_end.h"
#include "door/door_startup.h"
#include "test_support.h"

namespace {

// Returns everything the door has put on the local side so far, control bytes included, which lets
// the tests compare bells, backspaces and line ends exactly.
std::string local_bytes(const DoorSession& session) {
    return session.fake.keyboard.transcript;
}

TEST(Startup, ErrorsAreReportedWithTwoBellsAndExitZero) {
    struct Case {
        std::vector<std::string> words;
        // Null leaves the directory without the file, which is what the case naming missing.cfg
        // needs for its open to fail.
        const char* config;  // written as door.cfg when not null
        // The exact text, without the bells before it and the line end after it, because the same
        // string is also compared with the recorded report.
        std::string message;
    } cases[] = {
        {{}, nullptr, "\376 ERROR: Config file name not specified on command line!"},
        {{"missing.cfg"}, nullptr, "\376 ERROR: Unable to open file 'missing.cfg'!"},
        {{"door.cfg"},
         "GAP\r\n/tmp\r\n\r\n\r\nfast\r\n",
         "\376 Error in configuration file 'door.cfg' line 5: the locked port rate is a number "
         "(0 when the port follows the caller's rate), not 'fast'!"},
        {{"door.cfg"},
         "Maximus\n/tmp\n\n\n0\n",
         "\376 Error in configuration--invalid BBS type 'MAXIMUS'!"},
        {{"door.cfg", "--color"}, "GAP\n/tmp\n\n\n0\n", "\376 ERROR: Unknown option '--color'!"},
        // Setting lines after the five: an unknown name, a value a setting does
        // not take. The message names the line (comments and blank lines
        // counted) and the setting, and says what the setting takes.
        {{"door.cfg"},
         "GAP\n/tmp\n\n\n0\nLOGG tharnwold.log\n",
         "\376 Error in configuration file 'door.cfg' line 6: unknown setting 'LOGG'!"},
        {{"door.cfg"},
         "GAP\n/tmp\n\n\n0\n; settings\n\nCOMPACT maybe\n",
         "\376 Error in configuration file 'door.cfg' line 8: COMPACT takes AUTO, YES or NO, not "
         "'maybe'!"},
        {{"door.cfg"},
         "GAP\r\n/tmp\r\n\r\n\r\n0\r\nLOG   \r\n",
         "\376 Error in configuration file 'door.cfg' line 6: LOG takes the name of the log "
         "file!"},
        {{"door.cfg"},
         "GAP\n/tmp\n\n\n0\nTURNS 0\n",
         "\376 Error in configuration file 'door.cfg' line 6: TURNS takes a number from 1 to 9, "
         "not '0'!"},
        {{"door.cfg"},
         "GAP\n/tmp\n\n\n0\nturns 12\n",
         "\376 Error in configuration file 'door.cfg' line 6: TURNS takes a number from 1 to 9, "
         "not '12'!"},
        {{"door.cfg"},
         "GAP\n/tmp\n\n\n0\nTURNS 5\nPURGE -1\n",
         "\376 Error in configuration file 'door.cfg' line 7: PURGE takes a number of days from "
         "1 to 9999, not '-1'!"},
        {{"door.cfg"},
         "GAP\n/tmp\n\n\n0\nSEASON abc\n",
         "\376 Error in configuration file 'door.cfg' line 6: SEASON takes a number of days from "
         "1 to 9999, not 'abc'!"},
        {{"door.cfg"},
         "GAP\n/tmp\n\n\n0\nRESTART-ON-WIN sometimes\n",
         "\376 Error in configuration file 'door.cfg' line 6: RESTART-ON-WIN takes YES or NO, "
         "not 'sometimes'!"},
        {{"door.cfg"},
         "GAP\n/tmp\n\n\n0\nBULLETINS\n",
         "\376 Error in configuration file 'door.cfg' line 6: BULLETINS takes the directory to "
         "write the bulletins into!"},
        {{"door.cfg"},
         "GAP\n/tmp\n\n\n0\nCHARSET latin1\n",
         "\376 Error in configuration file 'door.cfg' line 6: CHARSET takes CP437, UTF-8 or AUTO, "
         "not 'latin1'!"},
    };
    for (const Case& c : cases) {
        DoorSession session;
        if (c.config != nullptr) session.dir.write("door.cfg", c.config);
        EXPECT_EQ(session.run(c.words), 0);
        // The search allows other output around the message, but the two bells must touch its
        // start and the line end its last character, so a longer or cut message fails.
        EXPECT_NE(local_bytes(session).find("\a\a" + c.message + "\r\n"), std::string::npos)
            << visible(local_bytes(session));
        // ASSERT rather than EXPECT, since the next line reads element 0 and must not run on an
        // empty list. A failure here leaves the whole test, so later cases are not tried.
        ASSERT_EQ(session.door.error_reports.size(), 1u);
        EXPECT_EQ(session.door.error_reports[0], c.message);
        // The shutdown ran: the status rows are cleared.
        EXPECT_EQ(session.screen_row(24), std::string(80, ' '));
    }
}

// Covers the prompt's loop and its line editing. An empty answer brings the same question again,
// and backspaces are applied before the name is stored.
TEST(Startup, LocalLogonAsksForANameUntilOneIsGiven) {
    DoorSession session;
    session.dir.write("door.cfg", "gap\n\n\n\n19200\n");
    session.fake.keyboard.type_after("name: ", "\r");
    // This waits for the second prompt. The two backspaces take away "xx", so "Bob Smxx" becomes
    // "Bob Sm" and the last letters make it "Bob Smith".
    session.fake.keyboard.type_after("name: ", "Bob Smxx\b\bith\r");
    session.fake.keyboard.type_at(20000, "L");
    // The switch is in lower case here and in upper case in the later tests; both must choose the
    // local logon.
    EXPECT_EQ(session.run({"door.cfg", "/l"}), 0);
    // Each backspace is echoed as back, space, back, which wipes the character on the screen. The
    // expected text is 15 bytes of heading, 28 for the first prompt with its line end, 26 for the
    // second prompt and 19 for the echoed answer: 88 together, so the cut leaves out whatever is
    // printed afterwards.
    EXPECT_TRUE(bytes_equal(
        "\376 Local Logon\r\n\376 Please enter your name: \r\n\376 Please enter your name: "
        "Bob Smxx\b \b\b \bith\r\n",
        local_bytes(session).substr(0, 88)));
    EXPECT_EQ(session.door.call.user_name, "Bob Smith");
    EXPECT_EQ(session.door.call.first_name, "Bob");
    EXPECT_EQ(session.door.call.baud_rate, 0);
    EXPECT_EQ(session.door.call.time_limit, 60);
    EXPECT_TRUE(session.door.call.ansi_mode);
    EXPECT_EQ(session.door.call.locked_rate, 19200);
    EXPECT_EQ(session.door.call.irq_number, 0);
    EXPECT_EQ(session.fake.lines_opened, 0);  // a local call opens no line
}

// Setting names are matched in any case, blanks around a value are dropped and a space inside it
// is kept, as in "tharn wold.log". Lines starting with a semicolon set nothing, so ";LOG x" leaves
// the log path empty, and text after the rate, as in "0 (rate)", is ignored.
TEST(Startup, SettingLinesFollowTheFiveLines) {
    struct Case {
        const char* config;
        std::string log;
        bool compact;
        DoorSettings season;  // only the season's settings are compared
    } cases[] = {
        {"gap\n\n\n\n0\n", "", false, {}},
        {"gap\n\n\n\n0 (rate)\n; the call log\n\n  log \t /var/log/tharn wold.log  \r\n"
         "Compact yes\n",
         "/var/log/tharn wold.log",
         true,
         {}},
        {"gap\r\n\r\n\r\n\r\n0\r\nCOMPACT NO\r\n;LOG x\r\n", "", false, {}},
        {"gap\n\n\n\n0\nTURNS 9\nPurge 30\nSEASON 9999\nrestart-on-win yes\n"
         "BULLETINS  /srv/bbs/text/tharnwold \n",
         "", false,
         [] {
             // Starts from the defaults, as the {} of the other cases does, so a setting that a
             // file doesn't name is expected to keep its default. TURNS 9 and SEASON 9999 are the
             // highest values their ranges accept.
             DoorSettings season;
             season.turns_per_day = 9;
             season.purge_days = 30;
             season.season_days = 9999;
             season.restart_on_win = true;
             season.bulletins_path = "/srv/bbs/text/tharnwold";
             return season;
         }()},
    };
    for (const Case& c : cases) {
        DoorSession session;
        session.dir.write("door.cfg", c.config);
        session.fake.keyboard.type_after("name: ", "Bob\r");
        session.fake.keyboard.type_at(20000, "L");
        EXPECT_EQ(session.run({"door.cfg", "/L"}), 0);
        // A rejected line would also give exit code 0, so the empty report list is what shows that
        // the file was accepted.
        EXPECT_TRUE(session.door.error_reports.empty()) << c.config;
        EXPECT_EQ(session.door.settings.call_log_path, c.log);
        EXPECT_EQ(session.door.settings.compact_output, c.compact);
        const DoorSettings& read = session.door.settings;
        EXPECT_EQ(read.turns_per_day, c.season.turns_per_day) << c.config;
        EXPECT_EQ(read.purge_days, c.season.purge_days) << c.config;
        EXPECT_EQ(read.season_days, c.season.season_days) << c.config;
        EXPECT_EQ(read.restart_on_win, c.season.restart_on_win) << c.config;
        EXPECT_EQ(read.bulletins_path, c.season.bulletins_path) << c.config;
    }
}

// The value is taken in any case, with or without the hyphen in UTF-8, and with extra blanks
// around it. With no CHARSET line the setting is AUTO.
TEST(Startup, TheCharsetSettingTakesCp437Utf8OrAuto) {
    struct Case {
        const char* line;
        CallerCharset charset;
    } cases[] = {
        {"", CallerCharset::kAuto},
        {"CHARSET CP437\n", CallerCharset::kCp437},
        {"charset utf-8\n", CallerCharset::kUtf8},
        {"Charset UTF8\n", CallerCharset::kUtf8},
        {"CHARSET  auto \n", CallerCharset::kAuto},
    };
    for (const Case& c : cases) {
        DoorSession session;
        session.dir.write("door.cfg", std::string("gap\n\n\n\n0\n") + c.line);
        session.fake.keyboard.type_after("name: ", "Bob\r");
        session.fake.keyboard.type_at(20000, "L");
        EXPECT_EQ(session.run({"door.cfg", "/L"}), 0);
        EXPECT_TRUE(session.door.error_reports.empty()) << c.line;
        // AUTO is expected to be still AUTO after the run, unlike COMPACT AUTO, which ends up as a
        // plain yes or no.
        EXPECT_EQ(session.door.settings.charset, c.charset) << c.line;
    }
}

// COMPACT AUTO, the default, takes the compact line on a serial modem line
// and for a drop file's rate below 19,200 bps; YES and NO decide alone.
TEST(Startup, CompactAutoTakesTheCompactLineForSlowLines) {
    // The rows sit on both sides of the limit: 14400 is compact and 19200 itself is not. A rate of
    // 0 doesn't count as slow, a modem is compact even at 38400, and the NO row has both reasons
    // for compact output and still refuses it.
    struct Case {
        const char* setting;  // a setting line, or ""
        const char* rate;     // DOOR.SYS line 2
        bool modem;           // --device rather than --stdio
        bool compact;
    } cases[] = {
        {"", "2400", false, true},
        {"", "14400", false, true},
        {"", "19200", false, false},
        {"", "38400", false, false},
        {"", "38400", true, true},
        {"COMPACT AUTO\n", "0", false, false},
        {"COMPACT NO\n", "2400", true, false},
        {"COMPACT YES\n", "38400", false, true},
    };
    for (const Case& c : cases) {
        DoorSession session(FakePlatform::Options{false, false, true});
        session.dir.write("door.cfg",
                          "GAP\n" + session.dir.path() + "\nfree\nfree\n0\n" + c.setting);
        std::string drop = door_sys_file("Wynn Ashford");
        drop.replace(drop.find("\n38400\n") + 1, 5, c.rate);
        session.dir.write("DOOR.SYS", drop);
        std::vector<std::string> words = {"door.cfg", "--stdio"};
        if (c.modem) words = {"door.cfg", "--device", "/dev/ttyUSB0"};
        EXPECT_EQ(session.run(words), 0);
        EXPECT_EQ(session.door.settings.compact_output, c.compact)
            << c.setting << " at " << c.rate << (c.modem ? " on a modem" : "");
    }
}

// Options may stand before, between or after the plain words. The word after --device belongs to
// it, so /dev/ttyUSB0 doesn't end up among the arguments, while /L, which also starts with a
// slash, stays there.
TEST(Startup, CommandLineOptionsAreTakenOutBeforeTheArguments) {
    DoorCommandLine parsed =
        parse_command_line({"--stdio", "door.cfg", "--device", "/dev/ttyUSB0", "/L", "--raw"});
    // The remaining words keep their order, with the configuration file first.
    EXPECT_EQ(parsed.arguments, (std::vector<std::string>{"door.cfg", "/L"}));
    EXPECT_TRUE(parsed.stdio);
    EXPECT_EQ(parsed.device, "/dev/ttyUSB0");
    EXPECT_TRUE(parsed.raw);
    // An option that was not given stays off, even when others are present.
    EXPECT_FALSE(parsed.telnet);
}

}  // namespace
