// The news for callers: the main menu's N, its lines and screens in both
// forms, and the word at the start of a call of how much news came since the
// caller's last turn, through the viewer alone and through whole calls.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "present_fixture.h"
#include "screens/news_viewer.h"
#include "whole_visit.h"

namespace {

NewsEntry entry(std::vector<std::string> lines) {
    return NewsEntry{std::move(lines)};
}

// The turn line "<name> is taking his turn." and `events` indented lines.
NewsEntry turn_of(const std::string& name, int events = 0) {
    NewsEntry news{{name + " is taking his turn."}};
    for (int i = 1; i <= events; ++i) news.lines.push_back("  Event " + std::to_string(i));
    return news;
}

std::string ansi_opening() {
    return "\x1b[2J\x1b[H" + at(1, 21) + sgr(15, 0) + "[SPC]" + sgr(10, 0) +
           ansi_line(" Cont", 10, 0) + at(20, 21) + sgr(15, 0) + "[Q]" + sgr(10, 0) +
           ansi_line("uit", 10, 0) + at(40, 21) + sgr(14, 0) +
           ansi_line("News of the Realm, the newest first", 14, 0);
}

std::string rip_opening() {
    std::string out;
    for (const char* line : {
             "!|*",
             "!|1K",
             "!|S0101",
             "!|B0000HR0R",
             "!|Y04000200",
             "!|c06",
             "!|@0C02Tharnwold|#",
             "!|c0E",
             "!|@0A00Tharnwold|#",
             "!|Y00000100",
             "!|c0B",
             "!|@B40ANews of the Realm|#",
             "!|=00000001",
             "!|c09",
             "!|L000THR0T",
             "!|L0062HR62",
             "!|w0004270Q00",
             "!|c07",
             "!|@146MThe news of the latest turns, the newest first.|#",
             "!|@1472SPACE or . shows the next twenty lines.|#",
             "!|@147IQ, or SPACE at the end, returns to the main menu.|#",
             "!|1B460K020X160300080F080700020007000000",
             "!|1U4M8M00000W00<>Continue<> |#",
             "!|1U908M00002900<>Quit<>Q|#",
         })
        out += rip_line(line);
    return out;
}

// The news log as the game writes it: each line with CR LF.
std::string log_of(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

}  // namespace

// Each turn's lines stay together on one screen unless they fill more than
// one; a line shows as a caller's screen shows it, cut to 79 columns.
TEST(NewsViewer, LinesKeepEachTurnTogether) {
    EXPECT_EQ(news_viewer_lines({}), std::vector<std::string>{"No news yet."});

    std::vector<NewsEntry> news;
    for (int i = 0; i < 9; ++i) news.push_back(turn_of("P" + std::to_string(i), 1));  // 18 lines
    news.push_back(turn_of("NEXT", 2));   // 3 lines: to the second screen
    news.push_back(turn_of("LONG", 24));  // more than a screen: goes on from where it is
    news.push_back(entry({std::string("ESC\x1b[2J") + std::string(90, 'x')}));
    std::vector<std::string> lines = news_viewer_lines(news);
    ASSERT_EQ(lines.size(), 20u + 3 + 25 + 1);
    EXPECT_EQ(lines[17], "  Event 1");
    EXPECT_EQ(lines[18], "");
    EXPECT_EQ(lines[19], "");
    EXPECT_EQ(lines[20], "NEXT is taking his turn.");
    EXPECT_EQ(lines[23], "LONG is taking his turn.");
    EXPECT_EQ(lines[48], ("ESC?[2J" + std::string(90, 'x')).substr(0, 79));
}

TEST(NewsViewer, AnsiScreensAndTheirKeys) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 25; ++i) lines.push_back("Line " + std::to_string(i));
    std::vector<std::string> first(lines.begin(), lines.begin() + 20);
    std::vector<std::string> second(lines.begin() + 20, lines.end());
    struct Case {
        const char* keys;
        std::string after_opening;
    } cases[] = {
        // Space shows the next twenty lines, and on the last screen leaves.
        {" x ", ansi_pager_screen(first) + ansi_pager_screen(second)},
        {".q", ansi_pager_screen(first) + ansi_pager_screen(second)},
        {"Q", ansi_pager_screen(first)},
    };
    for (const Case& c : cases) {
        CallerOnLine caller(CallerOnLine::Form::kAnsi);
        caller.keys(c.keys);
        show_news(caller.session, lines);
        EXPECT_TRUE(bytes_equal(ansi_opening() + c.after_opening, caller.take_sent())) << c.keys;
    }
}

TEST(NewsViewer, RipFormOverItsOwnBackground) {
    CallerOnLine caller(CallerOnLine::Form::kRip);
    caller.keys(" ");
    show_news(caller.session, news_viewer_lines({}));
    EXPECT_TRUE(
        bytes_equal(rip_opening() + rip_pager_screen({"No news yet."}), caller.take_sent()));
}

// RIPterm takes a line that begins with "!" for its commands, and a news line
// begins with a player's name: a caller called "!|1K|*" must not steer the
// screen of every RIPscrip caller who reads the news. ANSI shows it as it is.
TEST(NewsViewer, APlayersNameNeverBecomesARipscripCommand) {
    const std::vector<std::string> lines = news_viewer_lines(
        {turn_of("BANG!"), turn_of("!|1K|*"), entry({"!" + std::string(90, 'x')})});

    CallerOnLine rip(CallerOnLine::Form::kRip);
    rip.keys("q");
    show_news(rip.session, lines);
    EXPECT_TRUE(bytes_equal(rip_opening() + rip_pager_screen({"BANG! is taking his turn.",
                                                              " !|1K|* is taking his turn.",
                                                              " !" + std::string(77, 'x')}),
                            rip.take_sent()));

    CallerOnLine ansi(CallerOnLine::Form::kAnsi);
    ansi.keys("q");
    show_news(ansi.session, lines);
    EXPECT_TRUE(bytes_equal(ansi_opening() + ansi_pager_screen(lines), ansi.take_sent()));
}

TEST(NewsViewer, PlainTextLinesThenTheKeys) {
    CallerOnLine caller(CallerOnLine::Form::kPlain);
    caller.keys("q");
    show_news(caller.session, {"A", "B"});
    std::string expected = "A\r\nB\r\n";
    for (int i = 3; i <= 20; ++i) expected += "\r\n";
    EXPECT_TRUE(bytes_equal(expected + "[SPC] Cont  [Q]uit\r\n", caller.take_sent()));
}

TEST(NewsViewer, NewsSinceAPlayersLastTurn) {
    const std::vector<NewsEntry> news = {turn_of("ANN", 2), turn_of("BOB"), turn_of("WYNN", 3),
                                         turn_of("ANN"), turn_of("WYNN")};
    struct Case {
        std::string name;
        bool whole;
        size_t lines;
        bool at_least;
    } cases[] = {
        {"WYNN", true, 4, false},    // after his newest turn only
        {"ANN", true, 0, false},     // the newest turn is his own
        {"CARL", true, 10, false},   // no turn of his in the whole log: all of it
        {"CARL", false, 10, true},   // nor in its end: more than that
        {"WYNN ", true, 10, false},  // the whole line must match
    };
    for (const Case& c : cases) {
        NewsSince since = news_since(news, c.whole, c.name + " is taking his turn.");
        EXPECT_EQ(since.lines, c.lines) << c.name;
        EXPECT_EQ(since.at_least, c.at_least) << c.name;
    }
    // The log holds a control byte of a name as "?".
    EXPECT_EQ(news_since({turn_of("X"), turn_of("A?B")}, true,
                         "A\x07"
                         "B is taking his turn.")
                  .lines,
              1u);
}

// --- Whole calls ----------------------------------------------------------------

// N at the main menu, on a new world and after a turn played in the same
// call; the main menu file the sysop has (here one without N) still takes it.
TEST(NewsForCallers, TheMainMenuTakesNOnANewWorldAndAfterATurn) {
    WholeVisit visit;
    wynn(visit);
    visit.save_world();
    visit.then("MENU", "N");
    visit.then("No news yet.", "Q");
    visit.then("MENU", "G");
    visit.then("End Turn", " ");
    visit.then("MENU", "n");
    visit.then("his turn.", " ");
    visit.then("MENU", "L");
    const std::string sent = visit.play();
    EXPECT_NE(sent.find(ansi_opening() + ansi_pager_screen({"No news yet."})), std::string::npos)
        << visible(sent);
    EXPECT_NE(sent.find(ansi_opening() + ansi_pager_screen({"WYNN ASHFORD is taking his turn."})),
              std::string::npos)
        << visible(sent);
}

// A line being written by another node (no line end yet) is left for later;
// a log that cannot be read is told of, and the sysop's log names the cause.
TEST(NewsForCallers, AnUnfinishedLineAndALogThatCannotBeRead) {
    {
        WholeVisit visit;
        visit.save_world();
        visit.session.dir.write("EVENTS.DAT", log_of({"ANN is taking his turn."}) + "BOB is ta");
        visit.then("MENU", "N");
        visit.then("News of the Realm", "Q");
        visit.then("MENU", "L");
        const std::string sent = visit.play();
        EXPECT_NE(sent.find(ansi_pager_screen({"ANN is taking his turn."})), std::string::npos)
            << visible(sent);
    }
    {
        WholeVisit visit;
        visit.save_world();
        std::filesystem::create_directory(visit.session.dir.path() + "/EVENTS.DAT");
        visit.then("MENU", "N");
        visit.then("News of the Realm", "Q");
        visit.then("MENU", "L");
        const std::string sent = visit.play();
        EXPECT_NE(sent.find(ansi_pager_screen(
                      {"The news cannot be read just now; the sysop has been told."})),
                  std::string::npos)
            << visible(sent);
        EXPECT_NE(visit.session.fake.standard_error.find("node 1: the news cannot be read: "),
                  std::string::npos)
            << visit.session.fake.standard_error;
    }
}

// A player whose last turn was on an earlier day is told at the start of the
// call how many lines of news came since; N there opens the news at once.
TEST(NewsForCallers, APlayerBackOnALaterDayIsToldHowMuchNewsCame) {
    const std::string others = log_of(
        {"ANN LEE is taking his turn.", " A Raze spell has been cast!", "BOB is taking his turn."});
    const std::string wynns = log_of({"WYNN ASHFORD is taking his turn.", "  An Ogre Rebels!"});
    std::string long_log;  // 64 KiB of others' turns after his: its end is read
    while (long_log.size() < 70000) long_log += log_of({"BOB is taking his turn."});
    struct Case {
        const char* what;
        std::array<uint16_t, 4> last_played;
        std::string log;
        std::string told;  // "" for nothing
    } cases[] = {
        {"yesterday",
         {2026, 12, 17, 4},
         wynns + others,
         "3 lines of news have come since your last turn."},
        {"a year ago today",
         {2025, 12, 18, 4},
         wynns + log_of({"BOB is taking his turn."}),
         "1 line of news has come since your last turn."},
        {"earlier today", {2026, 12, 18, 5}, wynns + others, ""},
        {"nothing since", {2026, 12, 17, 4}, others + wynns, ""},
        {"long ago",
         {2026, 11, 1, 0},
         wynns + long_log,
         "More than 2621 lines of news have come since your last turn."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WholeVisit visit;
        wynn(visit).last_played = c.last_played;
        visit.save_world();
        visit.session.dir.write("EVENTS.DAT", c.log);
        visit.then("your last turn.", "x");
        visit.then("MENU", "L");
        const std::string sent = visit.play();
        if (c.told.empty()) {
            EXPECT_EQ(sent.find("News of the Realm"), std::string::npos) << visible(sent);
            continue;
        }
        const std::string told =
            "\x1b[2J\x1b[H" + at(1, 8) + sgr(14, 0) + ansi_line("News of the Realm", 14, 0) +
            at(1, 10) + sgr(7, 0) + ansi_line(c.told, 7, 0) + at(1, 11) +
            ansi_line("Read it now, or later with N at the main menu.", 7, 0) + at(1, 20) +
            sgr(6, 0) + "Press " + sgr(14, 0) + "[N]" + sgr(6, 0) +
            ansi_line(" to read it now, any other key for the main menu", 6, 0);
        size_t at_told = sent.find(told);
        EXPECT_NE(at_told, std::string::npos) << visible(sent);
        EXPECT_LT(at_told, sent.find("MENU"));
    }

    // N reads the news at once, the newest first, and the main menu follows.
    WholeVisit visit;
    wynn(visit).last_played = {2026, 12, 17, 4};
    visit.save_world();
    visit.session.dir.write("EVENTS.DAT", wynns + others);
    visit.then("your last turn.", "N");
    visit.then("the newest first", "Q");
    visit.then("MENU", "L");
    const std::string sent = visit.play();
    EXPECT_NE(
        sent.find(ansi_pager_screen({"BOB is taking his turn.", "ANN LEE is taking his turn.",
                                     " A Raze spell has been cast!",
                                     "WYNN ASHFORD is taking his turn.", "  An Ogre Rebels!"})),
        std::string::npos)
        << visible(sent);
}

// The RIP form of the word at the start of a call, with its two buttons.
TEST(NewsForCallers, TheWordAtTheStartInRipscrip) {
    WholeVisit visit(Screen::kRip);
    wynn(visit).last_played = {2026, 12, 17, 4};
    visit.save_world();
    visit.session.dir.write(
        "EVENTS.DAT", log_of({"WYNN ASHFORD is taking his turn.", "ANN LEE is taking his turn."}));
    visit.then("Main Menu", " ");
    visit.then("MENU", "L");
    const std::string sent = visit.play();
    std::string told;
    for (const char* line : {
             "!|*",
             "!|1K",
             "!|Y04000200",
             "!|c0E",
             "!|@0K1ONews of the Realm|#",
             "!|Y00000100",
             "!|c0F",
             "!|@0K3C1 line of news has come since your last turn.|#",
             "!|@0K3WRead it now, or later with N at the main menu.|#",
             "!|1B460K020X160300080F080700020007000000",
             "!|1U4M7N00002600<>Read the News<>N|#",
             "!|1U907N00000W00<>Main Menu<> |#",
         })
        told += line + std::string("\x1b[0;37;40m\r\n\x1b[0;37;40m");
    EXPECT_NE(sent.find(told), std::string::npos) << visible(sent);
}
