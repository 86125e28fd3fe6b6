// Names come from the BBS's drop file and are shown to other callers and
// written to the news: they are data, and never steer a terminal or split a
// news line.

#include <gtest/gtest.h>

#include "present/status_panels.h"
#include "present_fixture.h"
#include "screens/scoreboard.h"
#include "state/news_log.h"

namespace {

const std::string kHostile = "EVIL|1K\x1b[2J!\\";

TEST(HostileNames, RipTextIsEscapedAndControlBytesAreShownAsMarks) {
    CallerOnLine caller(CallerOnLine::Form::kRip);
    caller.player_slot(1).name = kHostile;
    draw_rank_panel(caller.form(), caller.session, caller.world, 1);
    std::string sent = caller.take_sent();
    EXPECT_NE(sent.find("!|@0K00EVIL\\|1K?[2J\\!\\\\|#"), std::string::npos) << visible(sent);
    EXPECT_EQ(sent.find("\x1b[2J"), std::string::npos);
}

TEST(HostileNames, AnsiScoreboardShowsNoEscapeFromAName) {
    CallerOnLine caller(CallerOnLine::Form::kAnsi);
    caller.player_slot(1).name = kHostile;
    caller.player_slot(1).status = "ACTIVE";
    caller.cell_at(5, 5).owner = 1;
    caller.cell_at(5, 5).population = 50;
    caller.keys(" ");
    show_scoreboard(caller.session, caller.world);
    std::string sent = caller.take_sent();
    EXPECT_NE(sent.find("EVIL|1K?[2J!\\"), std::string::npos) << visible(sent);
    EXPECT_EQ(sent.find("EVIL|1K\x1b"), std::string::npos);
}

TEST(HostileNames, NewsLinesStayOneLine) {
    TempDir dir;
    NewsLog news;
    event_log(news, "EVIL\r\n  A HOLOCAUST spell has been cast! is taking his turn.");
    ASSERT_TRUE(append_news(news).done());
    EXPECT_EQ(dir.read("EVENTS.DAT"),
              "EVIL??  A HOLOCAUST spell has been cast! is taking his turn.\r\n");
}

}  // namespace
