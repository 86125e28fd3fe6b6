// What the caller is told about his turn's save, through the real main line:
// a save that fails, a game directory that cannot take a save, and a turn a
// hang-up cut off, told once on the next visit.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "door/call/program_end.h"
#include "state_test_support.h"
#include "whole_visit.h"

namespace {

// The world of a visit by Wynn, with his settlement and one unit to skip.
void wynns_world(WholeVisit& visit) {
    wynn(visit);
    visit.put(41, 40, '.', 'k', 1, 0, 1);
    visit.save_world();
}

// Wynn plays a turn: skips his Knights and ends it; first, with a notice
// after G, he answers it.
void plays_a_turn(WholeVisit& visit, const std::string& notice = "") {
    visit.then("MENU", "G");
    if (!notice.empty()) visit.then(notice, " ");
    visit.then("kip Unit", "s");
    visit.then("End Turn", " ");
}

struct Told {
    int exit_code = -1;
    std::string sent;  // everything the caller received
    std::string log;   // the call log's lines
};

// Runs the visit in a child process with a file-size limit (bytes) on the
// files it writes, standing for a full disk; what the caller and the log got
// comes back through files written once the limit is lifted.
Told run_on_a_full_disk(WholeVisit& visit, rlim_t limit) {
    int code = run_in_child(
        [&] {
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit small = {limit, RLIM_INFINITY};
            if (setrlimit(RLIMIT_FSIZE, &small) != 0) return 202;
            int exit_code = visit.session.run(visit.words);
            struct rlimit none = {RLIM_INFINITY, RLIM_INFINITY};
            if (setrlimit(RLIMIT_FSIZE, &none) != 0) return 203;
            visit.session.dir.write("told.sent", visit.session.fake.line.sent);
            visit.session.dir.write("told.log", visit.session.fake.standard_error);
            return exit_code;
        },
        false);
    return {code, visit.session.dir.read("told.sent"), visit.session.dir.read("told.log")};
}

const std::string kEnd = kAnsiLineEnd;

// The ANSI notice: a clear screen, the text on row 8 in yellow, and the way on.
std::string ansi_notice(const std::string& text) {
    return "\x1b[2J\x1b[H\x1b[8;1H\x1b[0;1;33;40m" + text +
           "\x1b[0;37;40m\r\n\x1b[0;1;33;40m\x1b[20;1H\x1b[0;33;40mPress\x1b[0;1;33;40m[SPC]"
           "\x1b[0;33;40m to continue\x1b[0;37;40m\r\n\x1b[0;33;40m";
}

// The RIPscrip notice: the screen reset, the text in the 8 by 8 font in
// yellow, and the button on; each command a line of its own, ended as the
// door ends lines for a terminal that answered the ANSI query too.
std::string rip_notice(const std::string& text) {
    std::string bytes;
    for (const std::string& command :
         {std::string("!|*"), std::string("!|Y00000100"), std::string("!|c0E"),
          "!|@0K1O" + text + "|#", std::string("!|1B460K020X160300080F080700020007000000"),
          std::string("!|1U6O7N00000W00<>Click to Continue<> |#")})
        bytes += command + kEnd;
    return bytes;
}

}  // namespace

// The disk is full when the turn is saved: the caller is told on a screen of
// its own, in either form, the call ends with the save's report, the old
// world stays, and the call log gives the cause.
TEST(TurnSaving, ASaveThatFailsTellsTheCallerAndTheLog) {
    for (Screen form : {Screen::kAnsi, Screen::kRip}) {
        SCOPED_TRACE(form == Screen::kRip ? "RIPscrip" : "ANSI");
        WholeVisit visit(form);
        wynns_world(visit);
        const std::string before = visit.session.dir.read("GAMEDAT.MAP");
        plays_a_turn(visit);
        visit.then("the sysop has been told.", " ");
        Told told = run_on_a_full_disk(visit, 20000);
        EXPECT_EQ(told.exit_code, static_cast<int>(RuntimeError::kSaveFailed));
        const std::string text = "Your turn could not be saved: the sysop has been told.";
        const std::string screen = form == Screen::kRip ? rip_notice(text) : ansi_notice(text);
        size_t at = told.sent.find(screen.substr(0, 3), told.sent.rfind("End Turn"));
        ASSERT_NE(at, std::string::npos) << visible(told.sent);
        EXPECT_TRUE(bytes_equal(screen, told.sent.substr(at, screen.size())));
        EXPECT_TRUE(visit.session.dir.read("GAMEDAT.MAP") == before);
        EXPECT_NE(told.log.find("end: run-time error 10 (the game could not be saved: cannot "
                                "write the new GAMEDAT.MAP: File too large)"),
                  std::string::npos)
            << told.log;
        EXPECT_NE(told.log.find("a turn in progress was not saved"), std::string::npos);
        EXPECT_FALSE(visit.session.dir.exists("GAMEDAT.TRN"));  // told now, not again later
    }
}

// A caller who hangs up on that screen still leaves the report behind.
TEST(TurnSaving, AHangUpOnTheNoticeStillEndsWithTheReport) {
    WholeVisit visit;
    wynns_world(visit);
    plays_a_turn(visit);
    visit.session.fake.line.hang_up_after("the sysop has been told.");
    Told told = run_on_a_full_disk(visit, 20000);
    EXPECT_EQ(told.exit_code, static_cast<int>(RuntimeError::kSaveFailed));
    EXPECT_NE(told.log.find("end: run-time error 10 (the game could not be saved"),
              std::string::npos)
        << told.log;
}

// A game directory the door may not write in: G says so at once, before any
// turn is played, and the call ends with the report.
TEST(TurnSaving, GChecksFirstThatTheGameCanBeSaved) {
    if (geteuid() != 0) GTEST_SKIP() << "needs a child of another user";
    WholeVisit visit;
    wynns_world(visit);
    visit.session.dir.write("GAMEDAT.LCK", "");
    ::chmod("GAMEDAT.LCK", 0666);
    ::chmod(visit.session.dir.path().c_str(), 0555);
    visit.then("MENU", "G");
    visit.then("the sysop has been told.", " ");
    int code = run_in_child(
        [&] {
            int exit_code = visit.session.run(visit.words);
            const std::string& sent = visit.session.fake.line.sent;
            const std::string screen =
                ansi_notice("No turn can be saved right now: the sysop has been told.");
            bool told = sent.find(screen) != std::string::npos &&
                        sent.find("Move Units") == std::string::npos &&
                        visit.session.door.error_reports.size() == 1 &&
                        visit.session.door.error_reports[0].find(
                            "RUN-TIME ERROR 10: the game directory cannot take a save: cannot "
                            "create GAMEDAT.TRN.") != std::string::npos;
            return told ? exit_code : 100;
        },
        true);
    ::chmod(visit.session.dir.path().c_str(), 0700);
    ASSERT_GE(code, 0) << "cannot run a child of another user";
    EXPECT_EQ(code, static_cast<int>(RuntimeError::kSaveFailed));
}

// A hang-up in the middle of a turn: on his next visit the player hears that
// his last turn was cut off, once, before his turn begins.
TEST(TurnSaving, ATurnCutOffIsToldOnceOnTheNextVisit) {
    for (Screen form : {Screen::kAnsi, Screen::kRip}) {
        SCOPED_TRACE(form == Screen::kRip ? "RIPscrip" : "ANSI");
        WholeVisit cut(form);
        wynns_world(cut);
        cut.then("MENU", "G");
        cut.session.fake.line.hang_up_after("kip Unit");
        EXPECT_EQ(cut.session.run(cut.words), 0);
        const std::string world = cut.session.dir.read("GAMEDAT.MAP");
        const std::string record = cut.session.dir.read("GAMEDAT.TRN");
        ASSERT_FALSE(record.empty());

        for (int visit_number = 1; visit_number <= 2; ++visit_number) {
            WholeVisit next(form);
            next.session.dir.write("GAMEDAT.MAP", world);
            if (visit_number == 1) next.session.dir.write("GAMEDAT.TRN", record);
            plays_a_turn(next, visit_number == 1 ? "was not saved." : "");
            next.then("MENU", "L");
            std::string sent = next.play();
            const std::string text = "Your last turn was cut off and was not saved.";
            const std::string screen = form == Screen::kRip ? rip_notice(text) : ansi_notice(text);
            size_t told = sent.find(screen);
            if (visit_number == 1) {
                ASSERT_NE(told, std::string::npos) << visible(sent);
                EXPECT_LT(told, sent.find("kip Unit"));  // before the turn
            } else {
                EXPECT_EQ(told, std::string::npos);
            }
            EXPECT_EQ(next.saved().players[0].turns_left, 2);
            EXPECT_FALSE(next.session.dir.exists("GAMEDAT.TRN"));
        }
    }
}
