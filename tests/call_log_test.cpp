// The call log: a start line and an end line per call on standard error and
// in the LOG file, for every way a call ends, from whole runs of the program.

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "door/call/call_info.h"
#include "state/game_state.h"
#include "whole_visit.h"

using namespace std::string_literals;

namespace {

std::string start_line(int minutes = 60) {
    return "2026-12-18 10:00:00 tharnwold node 3: start: \"Wynn Ashford\", line REMOTE at 38400, "
           "ANSI, " +
           std::to_string(minutes) + " minutes\n";
}

// A caller on standard input and output whose DOOR.SYS names node 3.
struct LoggedCall {
    explicit LoggedCall(const std::string& name = "Wynn Ashford", int minutes = 60,
                        bool answers = true)
        : session(FakePlatform::Options{true, false, true}) {
        std::string drop = door_sys_file(name, minutes);
        drop.replace(drop.find("\n8\n1\n") + 3, 1, "3");  // line 4: the node
        session.dir.write("DOOR.SYS", drop);
        config("");
        session.dir.write("TW01.ANS", "MENU\r");
        if (answers) session.fake.line.answer_after("\x1b[6n", "\x1b[12;1R");
    }
    void config(const std::string& settings) {
        session.dir.write("door.cfg",
                          "GAP\n" + session.dir.path() + "\nfree\nfree\n0\n" + settings);
    }
    std::string run() {
        EXPECT_EQ(session.run({"door.cfg", "--stdio"}), exit_code);
        return session.fake.standard_error;
    }
    DoorSession session;
    int exit_code = 0;
};

TEST(CallLog, EveryEndSaysWhyAndHowLong) {
    struct Case {
        const char* what;
        std::function<void(LoggedCall&)> script;
        std::string end;   // the end line after "node 3: end: "
        int minutes = 60;  // the caller's time in the drop file
    } cases[] = {
        {"L at the main menu", [](LoggedCall& c) { c.session.fake.line.answer_after("MENU", "L"); },
         "the caller left, 0 minutes, no turn played"},
        {"no key", [](LoggedCall&) {}, "idle for three minutes, 3 minutes, no turn played"},
        {"the time runs out", [](LoggedCall& c) { c.session.fake.line.send_at(150000, "x"); },
         "time expired, 2 minutes, no turn played", 2},
        {"the caller hangs up", [](LoggedCall& c) { c.session.fake.line.hang_up_after("MENU"); },
         "carrier lost, 0 minutes, no turn played"},
        {"the BBS sends SIGTERM",
         [](LoggedCall& c) {
             c.session.fake.waiter.stop_at_ms = 90000;
             c.session.fake.waiter.stop_signal = 15;
         },
         "stopped by signal 15, 1 minute, no turn played"},
        {"the sysop presses F9",
         [](LoggedCall& c) { c.session.fake.keyboard.type_at(30000, "\0\x43"s); },
         "the sysop quit the door (F9), 0 minutes, no turn played"},
        {"a world file cut short",
         [](LoggedCall& c) {
             c.session.dir.write("GAMEDAT.MAP", "short");
             c.session.fake.line.answer_after("MENU", "V");
             c.exit_code = 11;
         },
         "run-time error 11 (GAMEDAT.MAP is too short: 5 of 25500 bytes), 0 minutes, no turn "
         "played"},
    };
    for (const Case& c : cases) {
        LoggedCall call("Wynn Ashford", c.minutes);
        c.script(call);
        std::string log = call.run();
        std::string start = start_line(c.minutes);
        EXPECT_EQ(log.substr(0, start.size()), start) << c.what;
        size_t end = log.find("tharnwold node 3: end: ");
        ASSERT_NE(end, std::string::npos) << c.what << ": " << log;
        EXPECT_EQ(log.substr(end + 23), c.end + "\n") << c.what;
    }
}

// A turn played and saved, and one cut off by a hang-up in the middle.
TEST(CallLog, SaysWhetherATurnWasPlayed) {
    struct Case {
        bool hang_up_in_the_turn;
        std::string end;
    } cases[] = {
        {false, "the caller left, 0 minutes, 1 turn played\n"},
        {true, "carrier lost, 0 minutes, a turn in progress was not saved\n"},
    };
    for (const Case& c : cases) {
        WholeVisit visit;
        wynn(visit);
        visit.save_world();
        visit.then("MENU", "G");
        if (c.hang_up_in_the_turn) {
            visit.session.fake.line.hang_up_after("End Turn");
        } else {
            visit.then("End Turn", " ");
            visit.then("MENU", "L");
        }
        visit.play();
        const std::string& log = visit.session.fake.standard_error;
        size_t end = log.find("end: ");
        ASSERT_NE(end, std::string::npos) << log;
        EXPECT_EQ(log.substr(end + 5), c.end);
    }
}

TEST(CallLog, TheLogFileGetsTheSameLinesAndNamesAreData) {
    LoggedCall call("Evil\x1b[2J\bName\xe1");
    call.config("LOG calls.log\n");
    call.session.fake.line.answer_after("MENU", "L");
    std::string log = call.run();
    // Control bytes and code page 437 letters as their glyphs in UTF-8.
    EXPECT_NE(log.find("start: \"Evil\u2190[2J\u25d8Name\u00df\", line"), std::string::npos)
        << visible(log);
    EXPECT_EQ(call.session.dir.read("calls.log"), log);
    // The start, the character set the door chose, and the end.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3);
    EXPECT_NE(log.find("node 3: character set: CP437 (no answer to the test)\n"), std::string::npos)
        << log;

    // A second call appends.
    LoggedCall again;
    again.config("LOG " + call.session.dir.path() + "/calls.log\n");
    again.session.fake.line.answer_after("MENU", "L");
    std::string second = again.run();
    EXPECT_EQ(call.session.dir.read("calls.log"), log + second);
}

// A name cannot close its quotes and spoof the fields of its own line: a quote
// and a backslash in it are escaped.
TEST(CallLog, QuotesAndBackslashesInANameAreEscaped) {
    LoggedCall call("x\", line TELNET at 38400, ANSI, 60 minutes \\");
    call.config("LOG calls.log\n");
    call.session.fake.line.answer_after("MENU", "L");
    std::string log = call.run();
    EXPECT_NE(log.find("start: \"x\\\", line TELNET at 38400, ANSI, 60 minutes \\\\\", line REMOTE "
                       "at 38400, ANSI, 60 minutes\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(call.session.dir.read("calls.log"), log);
}

// An allowance beyond the 32,767 minutes the door keeps is held there: the
// call goes on (it once wrapped to -31072 minutes and ended at once).
TEST(CallLog, AnAllowanceBeyondTheLargestIsHeldThere) {
    LoggedCall call("Wynn Ashford", 100000);
    call.session.fake.line.answer_after("MENU", "L");
    std::string log = call.run();
    EXPECT_EQ(log.substr(0, start_line(32767).size()), start_line(32767));
    EXPECT_NE(log.find("node 3: end: the caller left, 0 minutes"), std::string::npos) << log;
}

TEST(CallLog, ALogThatIsASymbolicLinkIsNotWritten) {
    LoggedCall call;
    call.config("LOG calls.log\n");
    ASSERT_EQ(symlink((call.session.dir.path() + "/elsewhere").c_str(),
                      (call.session.dir.path() + "/calls.log").c_str()),
              0);
    call.session.fake.line.answer_after("MENU", "L");
    std::string log = call.run();
    EXPECT_FALSE(call.session.dir.exists("elsewhere"));
    EXPECT_NE(log.find("node 3: the call log cannot be written: "), std::string::npos) << log;
    EXPECT_NE(log.find("node 3: end: the caller left"), std::string::npos) << log;
}

TEST(CallLog, StartUpErrorsAndAnEmptyStandardInput) {
    // A drop file that is not there: only the log file hears of it (standard
    // error has the message itself). The node is named by its configuration
    // file, since only the drop file knows the node's number.
    LoggedCall missing;
    missing.config("LOG calls.log\n");
    std::remove((missing.session.dir.path() + "/DOOR.SYS").c_str());
    missing.run();
    EXPECT_EQ(missing.session.fake.standard_error, "");
    std::string file = missing.session.dir.read("calls.log");
    EXPECT_EQ(file.rfind("2026-12-18 10:00:00 tharnwold door.cfg: end: start-up error: ", 0), 0u)
        << file;

    // Standard input already at its end when the door starts.
    LoggedCall empty("Wynn Ashford", 60, false);
    empty.session.fake.line.hang_up_at(0);
    std::string log = empty.run();
    EXPECT_NE(log.find("60 minutes; standard input is at end of file, no caller is there\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("end: carrier lost"), std::string::npos) << log;
}

// Names are matched on their first 20 characters; the log shows a cut one,
// once a call however often the caller plays.
// Where neither the drop file nor anything before it gives the node's number
// (a configuration that ends the start before the drop file is read, or a
// drop file that has no node field), the node is named by its configuration
// file, never taken for node 1.
TEST(CallLog, ANodeWithoutANumberIsNamedByItsConfigurationFile) {
    struct Case {
        const char* type;
        const char* drop_file;
        std::string bytes;
        std::string logged;  // the start of the log file, after the time
    } cases[] = {
        {"GAPX", "DOOR.SYS", door_sys_file("Wynn Ashford"),
         "tharnwold node2.cfg: end: start-up error: Error in configuration--invalid BBS type "
         "'GAPX'!"},
        {"RBBS", "DORINFO2.DEF",
         "Hollow BBS\nSysop\nPerson\nCOM0\n38400 BAUD,N,8,1\n0\nALDRIC\nFENWOOD\nTH HOLLOW\n1\n"
         "10\n60\n",
         "tharnwold node2.cfg: start: \"ALDRIC FENWOOD\", line REMOTE at 38400, ANSI, 60 minutes"},
        {"WWIV", "CHAIN.TXT",
         "7\nALDRIC\nAldric Fenwood\n\n30\nM\n\n01/01/26\n80\n25\n10\n0\n0\n1\n0\n3600\n\n\n\n"
         "38400\n0\n",
         "tharnwold node2.cfg: start: \"Aldric Fenwood\", line REMOTE at 38400, ANSI, 60 minutes"},
    };
    for (const Case& c : cases) {
        DoorSession session(FakePlatform::Options{true, false, true});
        session.dir.write("node2.cfg", std::string(c.type) + "\n" + session.dir.path() +
                                           "\nfree\nfree\n0\nLOG calls.log\n");
        session.dir.write(c.drop_file, c.bytes);
        session.fake.line.hang_up_at(0);
        EXPECT_EQ(session.run({"node2.cfg", "--stdio"}), 0) << c.type;
        const std::string log = session.dir.read("calls.log");
        EXPECT_EQ(log.rfind("2026-12-18 10:00:00 " + c.logged, 0), 0u) << log;
    }
}

TEST(CallLog, ALongNameMatchedByItsFirstTwentyCharactersIsNoted) {
    std::string world;
    std::string notes[2];
    const char* names[2] = {"Wynn Ashford of the Northern Reaches", "Wynn Ashford of the South"};
    for (int i = 0; i < 2; ++i) {
        LoggedCall call(names[i]);
        if (!world.empty()) call.session.dir.write("GAMEDAT.MAP", world);
        for (int turn = 0; turn <= i; ++turn) {
            call.session.fake.line.answer_after("MENU", "G");
            call.session.fake.line.answer_after("Move Units", "S");
            call.session.fake.line.answer_after("End Turn", " ");
        }
        call.session.fake.line.answer_after("MENU", "L");
        std::string log = call.run();
        world = call.session.dir.read("GAMEDAT.MAP");
        size_t note = log.find("node 3: long name: ");
        ASSERT_NE(note, std::string::npos) << log;
        EXPECT_EQ(log.find("node 3: long name: ", note + 1), std::string::npos) << log;
        EXPECT_NE(log.find(i == 0 ? "1 turn played" : "2 turns played"), std::string::npos) << log;
        notes[i] = log.substr(note + 8, log.find('\n', note) - note - 8);
    }
    EXPECT_EQ(notes[0],
              "long name: \"Wynn Ashford of the Northern Reaches\" joins as player 10, \"WYNN "
              "ASHFORD OF THE \" (names are matched on their first 20 characters)");
    EXPECT_EQ(notes[1],
              "long name: \"Wynn Ashford of the South\" is player 10, \"WYNN ASHFORD OF THE \" "
              "(names are matched on their first 20 characters)");
}

}  // namespace
