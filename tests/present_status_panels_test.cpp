/*
 * Checks the texts and exact bytes of the rank panel, the square panel and the dice, in RIP, ANSI
 * and, for the dice, plain form. The name and title functions are tested first on their own; the
 * drawing tests then set up a player slot or map square in the caller's world, draw, and compare
 * what take_sent() returns. Some tests switch the session's mode flags halfway and draw again, so
 * one world is seen in two forms. The flags must be changed before form() is called for the next
 * drawing, since its result follows them.
 */
#include <gtest/gtest.h>

#include "present/status_panels.h"
#include "present_fixture.h"

namespace {

// Colours 14 and 6 on black, spelled out as bytes. They differ only in the bold attribute, so the
// leading 0, which resets all attributes, is what keeps bold from carrying over when brown follows
// yellow.
const std::string kYellow = "\x1b[0;1;33;40m";
const std::string kBrown = "\x1b[0;33;40m";

// Sets up one map square and returns a reference to it, so that a test can go on to set moves or
// cargo on the same cell. Fields not named here keep the value they had.
MapCell& square(TestWorld& caller, int x, int y, char terrain, char unit, int owner) {
    MapCell& cell = caller.cell_at(x, y);
    cell.terrain = terrain;
    cell.unit = unit;
    cell.owner = static_cast<uint8_t>(owner);
    return cell;
}

}  // namespace

// The rows sit on both sides of each step: 1, 20, 50, 100, 250, 500, 1000 and 2500 start a new
// title, so 19 is still "Peasant" and 20 is "Soldier". Only 0 gives the lowest title; a negative
// level gets the highest, as -32768 shows. Titles are padded to 11 characters so that a short one
// covers a longer one drawn before it.
TEST(StatusPanels, TitlesByLevel) {
    struct Case {
        int level;
        const char *military, *social, *arkyn;
    } cases[] = {
        {0, "Pacifist   ", "Tyrant     ", "Arkyn-Blind"},
        {1, "Peasant    ", "Follower   ", "Dabbler    "},
        {19, "Peasant    ", "Follower   ", "Dabbler    "},
        {20, "Soldier    ", "Missionary ", "Student    "},
        {49, "Soldier    ", "Missionary ", "Student    "},
        {50, "Squire     ", "Clergyman  ", "Acolyte    "},
        {99, "Squire     ", "Clergyman  ", "Acolyte    "},
        {100, "Knight     ", "Priest     ", "Scholar    "},
        {249, "Knight     ", "Priest     ", "Scholar    "},
        {250, "Lord       ", "Bishop     ", "Adept      "},
        {499, "Lord       ", "Bishop     ", "Adept      "},
        {500, "Warlord    ", "ArchBishop ", "Maje       "},
        {999, "Warlord    ", "ArchBishop ", "Maje       "},
        {1000, "High Lord  ", "Papal      ", "High Maje  "},
        {2499, "High Lord  ", "Papal      ", "High Maje  "},
        {2500, "Emperor    ", "Avatar     ", "Lord Maje  "},
        {32767, "Emperor    ", "Avatar     ", "Lord Maje  "},
        {-32768, "Emperor    ", "Avatar     ", "Lord Maje  "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(military_title(c.level), c.military) << c.level;
        EXPECT_EQ(social_title(c.level), c.social) << c.level;
        EXPECT_EQ(arkyn_title(c.level), c.arkyn) << c.level;
    }
}

TEST(StatusPanels, TerrainNamesAndUnitNames) {
    // For '.' the second argument, the population, picks the name: 49 is still a settlement, 50 a
    // village.
    EXPECT_EQ(terrain_name('.', 0), "Grassland ");
    EXPECT_EQ(terrain_name('.', 49), "Settlement");
    EXPECT_EQ(terrain_name('.', 50), "Village   ");
    EXPECT_EQ(terrain_name('.', 100), "Town      ");
    EXPECT_EQ(terrain_name('.', 250), "Castle    ");
    EXPECT_EQ(terrain_name('.', 999), "Fortress  ");
    EXPECT_EQ(terrain_name('.', 1000), "Citadel   ");
    EXPECT_EQ(terrain_name('?', 0), "Ruins     ");
    EXPECT_EQ(terrain_name('K', 0), "Keep      ");
    EXPECT_EQ(terrain_name('M', 0), "Mill      ");
    EXPECT_EQ(terrain_name('~', 0), "Water     ");
    // Where char is signed, '\xff' is negative, so the lookup must not use it as a plain array
    // index. The result is an empty string, not blanks; the panel does the padding.
    for (char none : {'#', 'X', '-', '\xff'}) EXPECT_EQ(terrain_name(none, 0), "");

    // The second argument is the cargo, with '-' for none. Names are padded to 14 characters, the
    // dice texts below to 9.
    EXPECT_EQ(unit_name('T', 'i'), "Loaded Trieme ");
    EXPECT_EQ(unit_name('T', '-'), "Trieme        ");
    EXPECT_EQ(unit_name('g', 'S'), "Loaded Galleon");
    EXPECT_EQ(unit_name('h', 'k'), "Loaded Ship   ");
    EXPECT_EQ(unit_name('i', 'k'), "Infantry      ");  // only ships are loaded
    EXPECT_EQ(unit_name('-', '-'), "Not Valid     ");
    EXPECT_EQ(unit_name('\x80', '-'), "Not Valid     ");
    EXPECT_EQ(attack_dice_text('f'), "4D6      ");
    EXPECT_EQ(defence_dice_text('e'), "None     ");
    EXPECT_EQ(attack_dice_text('z'), "Not Valid");
}

TEST(StatusPanels, RankPanelInBothForms) {
    CallerOnLine caller(CallerOnLine::Form::kRip);
    // Military 120 falls in 100..249, "Knight"; social 19 is the last "Follower"; arcane 0 is
    // "Arkyn-Blind". The pool goes out as a bare number, without padding.
    PlayerSlot& slot = caller.player_slot(4);
    slot.name = "ARN";
    slot.military = 120;
    slot.social = 19;
    slot.arcane = 0;
    slot.arcane_pool = 120;
    draw_rank_panel(caller.form(), caller.session, caller.world, 4);
    std::string rip;
    // In base 36 the labels stand at x 20 ("0K") and the values at x 120 ("3C"), with rows 20
    // apart from y 200 ("5K") to 260 ("78").
    for (const char* line :
         {"!|Y04000200", "!|c06", "!|@0K00ARN|#", "!|Y00000100", "!|@0K5KMilitary:|#",
          "!|@3C5KKnight     |#", "!|@0K64Social:|#", "!|@3C64Follower   |#", "!|@0K6OArkyn:|#",
          "!|@3C6OArkyn-Blind|#", "!|@0K78Arkyn Pool:|#", "!|@3C78120|#"})
        rip += rip_line(line);
    EXPECT_TRUE(bytes_equal(rip, caller.take_sent()));

    caller.session.call.rip_mode = false;
    caller.session.call.ansi_mode = true;
    draw_rank_panel(caller.form(), caller.session, caller.world, 4);
    std::string ansi = kYellow + at(8, 2) + ansi_line("ARN", 14, 0);
    const char* rows[4][2] = {{"Military:", "Knight     "},
                              {"Social:", "Follower   "},
                              {"Arkyn:", "Arkyn-Blind"},
                              {"Arkyn Pool:", "120"}};
    for (int i = 0; i < 4; ++i)
        ansi += at(8, 18 + i) + kYellow + rows[i][0] + kBrown + ansi_line(rows[i][1], 6, 0);
    EXPECT_TRUE(bytes_equal(ansi, caller.take_sent()));

    // Player numbers 0 and 11 have no panel, and not even a colour change may go out for them.
    draw_rank_panel(caller.form(), caller.session, caller.world, 0);
    draw_rank_panel(caller.form(), caller.session, caller.world, 11);
    EXPECT_EQ(caller.take_sent(), "");
}

// The viewer, player 2, owns the square and so also sees attack, defence and moves. Population 120
// turns '.' into "Town". The column is x 390 ("AU"), the name at y 180 ("50") and the rows from
// 210 ("5U") to 240 ("6O").
TEST(StatusPanels, OwnersViewOfAFlyerInRip) {
    CallerOnLine caller(CallerOnLine::Form::kRip);
    square(caller, 12, 12, '.', 'D', 2).moves = 3;
    caller.cell_at(12, 12).population = 120;
    draw_cell_info(caller.form(), caller.session, caller.world, 2, 'D', 12, 12);
    std::string expected;
    for (const char* line : {"!|Y04000100", "!|c0E", "!|@AU50Drake         |#", "!|Y00000100",
                             "!|@AU5UATK 2D6      |#", "!|@AU64DEF 2D6      |#",
                             "!|@AU6EMOV 3  /FLY      |#", "!|@AU6OTown      |#"})
        expected += rip_line(line);
    EXPECT_TRUE(bytes_equal(expected, caller.take_sent()));
}

TEST(StatusPanels, OwnersViewInAnsiWithoutTheFlyMark) {
    CallerOnLine caller(CallerOnLine::Form::kAnsi);
    square(caller, 12, 12, 'K', 'Y', 2).moves = 3;
    draw_cell_info(caller.form(), caller.session, caller.world, 2, 'Y', 12, 12);
    EXPECT_TRUE(bytes_equal(kYellow + at(45, 14) + ansi_line("Wyvern        ", 14, 0) + kBrown +
                                at(45, 15) + ansi_line("ATK 2D6      ", 6, 0) + at(45, 16) +
                                ansi_line("DEF 2D6      ", 6, 0) + at(45, 17) +
                                ansi_line("MOV 3      ", 6, 0) + at(45, 18) +
                                ansi_line("Keep      ", 6, 0),
                            caller.take_sent()));
}

TEST(StatusPanels, SiegeDefenceAndALoadedShip) {
    CallerOnLine caller(CallerOnLine::Form::kRip);
    square(caller, 3, 3, '.', 'e', 1).moves = 1;
    square(caller, 4, 4, '~', 'T', 1).cargo = 'i';
    draw_cell_info(caller.form(), caller.session, caller.world, 1, 'e', 3, 3);
    draw_cell_info(caller.form(), caller.session, caller.world, 1, 'T', 4, 4);
    // Both panels are in one string, so fragments are searched for. "MOV 0" can only come from the
    // ship, whose moves were never set; the siege unit has 1.
    std::string sent = caller.take_sent();
    EXPECT_NE(sent.find("DEF None     |#"), std::string::npos);
    EXPECT_NE(sent.find("Loaded Trieme |#"), std::string::npos);
    EXPECT_NE(sent.find("MOV 0      |#"), std::string::npos);
}

TEST(StatusPanels, OtherPlayersViewDiffersByForm) {
    CallerOnLine caller(CallerOnLine::Form::kRip);
    square(caller, 9, 9, '~', 'g', 5);
    draw_cell_info(caller.form(), caller.session, caller.world, 2, 'g', 9, 9);
    // The change to the small font is sent even though no rows follow it for a viewer who is not
    // the owner.
    EXPECT_TRUE(bytes_equal(rip_line("!|Y04000100") + rip_line("!|c0E") +
                                rip_line("!|@AU50Galleon       |#") + rip_line("!|Y00000100"),
                            caller.take_sent()));

    // ANSI names the ground as well, still in yellow, and leaves rows 15..17 alone.
    caller.session.call.rip_mode = false;
    caller.session.call.ansi_mode = true;
    draw_cell_info(caller.form(), caller.session, caller.world, 2, 'g', 9, 9);
    EXPECT_TRUE(bytes_equal(kYellow + at(45, 14) + ansi_line("Galleon       ", 14, 0) + at(45, 18) +
                                ansi_line("Water     ", 14, 0),
                            caller.take_sent()));
}

// Ground without a name blanks the name a square before it had left there.
TEST(StatusPanels, GroundWithoutANameBlanksTheTerrainLine) {
    CallerOnLine caller(CallerOnLine::Form::kAnsi);
    // Two-digit moves show that six blanks follow the number whatever its length, so this line is
    // one character longer than "MOV 3".
    square(caller, 9, 9, '#', 'O', 5).moves = 12;
    draw_cell_info(caller.form(), caller.session, caller.world, 5, 'O', 9, 9);
    EXPECT_TRUE(bytes_equal(kYellow + at(45, 14) + ansi_line("Giants        ", 14, 0) + kBrown +
                                at(45, 15) + ansi_line("ATK 3D6      ", 6, 0) + at(45, 16) +
                                ansi_line("DEF 3D6      ", 6, 0) + at(45, 17) +
                                ansi_line("MOV 12      ", 6, 0) + at(45, 18) +
                                ansi_line("          ", 6, 0),
                            caller.take_sent()));
}

// The die is a 20 by 20 box from the given corner: 300, 50 to 320, 70 is 8C 1E 8W 1Y. Spots lie 5,
// 10 or 15 in from the left and 5 or 15 down, so the six is two rows of three. Face 0 draws the
// empty box.
TEST(StatusPanels, DiceFaces) {
    CallerOnLine caller(CallerOnLine::Form::kRip);
    draw_dice(caller.form(), caller.session, 300, 50, 2);
    EXPECT_TRUE(bytes_equal(rip_line("!|S010F|B8C1E8W1Y") + rip_line("!|c00") +
                                rip_line("!|C8H1J02") + rip_line("!|C8R1T02"),
                            caller.take_sent()));
    draw_dice(caller.form(), caller.session, 300, 50, 6);
    EXPECT_TRUE(bytes_equal(rip_line("!|S010F|B8C1E8W1Y") + rip_line("!|c00") +
                                rip_line("!|C8H1J02") + rip_line("!|C8M1J02") +
                                rip_line("!|C8R1J02") + rip_line("!|C8H1T02") +
                                rip_line("!|C8M1T02") + rip_line("!|C8R1T02"),
                            caller.take_sent()));
    draw_dice(caller.form(), caller.session, 300, 50, 0);
    EXPECT_TRUE(bytes_equal(rip_line("!|S010F|B8C1E8W1Y") + rip_line("!|c00"), caller.take_sent()));

    caller.session.call.rip_mode = false;
    caller.session.call.ansi_mode = true;
    draw_dice(caller.form(), caller.session, 50, 3, 5);
    // Black on white, colours 0 and 7; each of the three rows is placed by its own cursor move.
    const std::string die = "\x1b[0;30;47m";
    EXPECT_TRUE(bytes_equal(die + at(50, 3) + ansi_line("O O", 0, 7) + at(50, 4) +
                                ansi_line(" O ", 0, 7) + at(50, 5) + ansi_line("O O", 0, 7),
                            caller.take_sent()));

    caller.session.call.ansi_mode = false;  // rows still go out, one after the other
    draw_dice(caller.form(), caller.session, 50, 3, 1);
    EXPECT_TRUE(bytes_equal("   \r\n O \r\n   \r\n", caller.take_sent()));
}
