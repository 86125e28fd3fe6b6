// The hall of fame: HALLFAME.DAT's lines written and read back, damaged lines
// left out with a note, the record a --new-game appends, and the bulletins
// and page that show it, names escaped as on the score pages.

#include <gtest/gtest.h>

#include <filesystem>

#include "door/platform/linux_clock.h"
#include "screens/bulletins.h"
#include "screens/web_pages.h"
#include "state/calendar.h"
#include "state/hall_of_fame.h"
#include "sysop_program.h"
#include "sysop_test_support.h"
#include "test_support.h"

namespace {

HallRecord won_game() {
    HallRecord record;
    record.begun = CalendarDate{2026, 11, 18, 3};
    record.ended = CalendarDate{2026, 12, 18, 5};
    record.end = HallRecord::End::kWon;
    record.players = {{10, "WYNN ASHFORD", 12, 7, 250, 100, 20}};
    return record;
}

}  // namespace

TEST(HallOfFame, ALineIsOneGameAndReadsBackAsItWas) {
    HallRecord won = won_game();
    EXPECT_EQ(hall_line(won), "1|20261118|20261218|won|J|WYNN ASHFORD|12|7|250|100|20");

    // A season's leaders, one of them with a name that holds the field mark,
    // the escape mark, control bytes and a code page 437 letter.
    HallRecord season;
    season.ended = CalendarDate{2027, 1, 2, 6};
    season.end = HallRecord::End::kSeason;
    season.players = {{2, kHostileName, 3, 1, 2500, -1, 0},
                      {3, "50% " + kAccentedName + "\t", 1, 0, -32768, 32767, 1}};
    const std::string line = hall_line(season);
    EXPECT_EQ(line,
              "1|-|20270102|season|B|<SCRIPT>&LT;%7C!%1B[2J|3|1|2500|-1|0|C|50%25 BR%8ENNA%09|1|0|"
              "-32768|32767|1");
    HallRecord read;
    ASSERT_TRUE(parse_hall_line(line, read));
    EXPECT_FALSE(read.begun.has_value());
    EXPECT_EQ(read.end, HallRecord::End::kSeason);
    EXPECT_EQ(read.players, season.players);
    EXPECT_EQ(compact_date_text(read.ended), "20270102");
    ASSERT_TRUE(parse_hall_line("1|-|20270102|new-game", read));
    EXPECT_TRUE(read.players.empty());
}

TEST(HallOfFame, ADamagedLineIsLeftOutAndNamed) {
    const std::string good = hall_line(won_game());
    const std::vector<std::string> damaged = {
        "2|20261118|20261218|won",                                 // a format not known
        "1|20261118|20261318|won",                                 // no such month
        "1|20261118|20261218|lost",                                // no such end
        "1|20261118|20261218|won|J|WYNN ASHFORD|12|7|250|100",     // a field short
        "1|20261118|20261218|won|K|WYNN ASHFORD|12|7|250|100|20",  // no such seat
        "1|20261118|20261218|won|J|WYNN%4|12|7|250|100|20",        // a cut escape
        "1|20261118|20261218|won|J|WYNN%G0|12|7|250|100|20",       // not hexadecimal
        "1|20261118|20261218|won|J|A NAME OF TWENTY-ONE.|12|7|250|100|20",
        "1|20261118|20261218|won|J|WYNN|12|7|32768|100|20",  // a level out of range
        "1|20261118|20261218|won|J|WYNN|x|7|250|100|20",
        "garbage",
        "",  // an empty line is no game, and no damage either
    };
    std::string file = "# a comment\n" + good + "\r\n";
    for (const std::string& line : damaged) {
        HallRecord read;
        if (!line.empty()) {
            EXPECT_FALSE(parse_hall_line(line, read)) << line;
        }
        file += line + "\n";
    }
    file += good;  // the last line without its line end
    HallOfFame hall = parse_hall_of_fame(file, true);
    EXPECT_EQ(hall.records.size(), 2u);
    std::vector<int> numbers;
    for (int n = 3; n <= 13; ++n) numbers.push_back(n);
    EXPECT_EQ(hall.damaged_lines, numbers);
    // Only the end of a long file is read: its first line, maybe cut, is not counted.
    hall = parse_hall_of_fame("D|WYNN ASHFORD|12|7|250|100|20\n" + good + "\n", false);
    EXPECT_EQ(hall.records.size(), 1u);
    EXPECT_TRUE(hall.damaged_lines.empty());
}

// A new game puts the old one in the hall of fame with its leaders by
// settlements; the bulletins show it, and a damaged line is only noted.
TEST(HallOfFame, ANewGameIsKeptAndTheBulletinsShowIt) {
    TempDir dir;
    dir.write("door.cfg", "GAP\n" + dir.path() + "\n\n\n0\n");
    dir.write("GAMEDAT.MAP", serialise_game(three_player_world()));
    dir.write("EVENTS.DAT", kNewsLog);
    std::filesystem::create_directory(dir.path() + "/web");
    const std::string today = compact_date_text(LinuxClock().today());

    Program first(dir.path(), {"door.cfg", "--new-game"});
    ASSERT_EQ(first.wait(), 0) << first.err;
    // Slot 3 holds nothing: only the first two lead; nobody had won. The
    // game's first day was not known (no SEASON.DAT before).
    const std::string record = "1|-|" + today +
                               "|new-game|A|ALDRIC THE BOLD|3|3|120|30|0|B|<SCRIPT>&LT;%7C!%1B[2J|"
                               "1|1|2500|2499|1000\n";
    EXPECT_EQ(dir.read("HALLFAME.DAT"), record);
    EXPECT_EQ(dir.read("SEASON.DAT"), "begun " + today + "\nmaintained " + today + "\n");
    // The next game's first day is known; a world nobody played has no leaders.
    Program second(dir.path(), {"door.cfg", "--new-game", "--seed", "5"});
    ASSERT_EQ(second.wait(), 0) << second.err;
    EXPECT_EQ(dir.read("HALLFAME.DAT"), record + "1|" + today + "|" + today + "|new-game\n");

    dir.write("HALLFAME.DAT", dir.read("HALLFAME.DAT") + "1|broken\n");
    Program bulletins(dir.path(), {"door.cfg", "--bulletins", "web"});
    ASSERT_EQ(bulletins.wait(), 0) << bulletins.err;
    EXPECT_EQ(bulletins.err,
              "\xE2\x96\xA0 NOTE: HALLFAME.DAT line 3 is no record of a game; it is left out of "
              "the hall of fame.\n");
    const std::string text = dir.read("web/HALL.ASC");
    EXPECT_NE(text.find(": ended by the sysop; its leaders\r\n  A     ALDRIC THE BOLD      3      "
                        "3      Priest      Soldier     Maje-Blind\r\n  B     <SCRIPT>&LT;|!?[2J"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("No one held a settlement."), std::string::npos);
    // The newest game first.
    EXPECT_LT(text.find("No one held"), text.find("ALDRIC"));
    const std::string ansi = dir.read("web/HALL.ANS");
    EXPECT_EQ(ansi.find("|!\x1b"), std::string::npos);
    EXPECT_NE(ansi.find("<SCRIPT>&LT;|!?[2J"), std::string::npos);
    const std::string page = dir.read("web/hall.html");
    EXPECT_EQ(page.find("<SCRIPT>"), std::string::npos);
    EXPECT_NE(page.find("&lt;SCRIPT&gt;&amp;LT;|!?[2J"), std::string::npos);
    EXPECT_NE(page.find("<a href=\"scores.html\">"), std::string::npos);
}

TEST(HallOfFame, TheBulletinsOfAnEmptyHall) {
    const CalendarDate date{2024, 5, 14, 2};
    EXPECT_EQ(hall_text({}, date),
              "Tharnwold / Hall of Fame                                   Tuesday, 14 May 2024\r\n"
              "\r\nNo game has ended yet.\r\n");
    EXPECT_NE(hall_html({}, date).find("<p>No game has ended yet.</p>"), std::string::npos);
}
