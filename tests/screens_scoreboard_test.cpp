/*
 * Checks, byte for byte where the whole screen matters, what show_scoreboard sends to an ANSI and
 * to a RIPscrip caller. The helpers build the expected text piece by piece, while join and square
 * fill a test world with players and with map squares they own. Each test queues its keys before
 * the call, shows the board, then takes the bytes sent. Together the cases show that cities,
 * armies and defeat are worked out from the map at each showing, and the titles from the slot's
 * levels.
 */
#include <gtest/gtest.h>

#include "present_fixture.h"
#include "screens/scoreboard.h"

namespace {

// The leading 0 clears bold and the old colours first, so this works after the bright marks and
// headings.
const std::string kBrown = "\x1b[0;33;40m";

// xy is four characters, two base-36 digits for x and then two for y: "1E0U" is x 1*36+14 = 50, y
// 0*36+30 = 30.
std::string rip_text(const std::string& xy, const std::string& text) {
    return rip_line("!|@" + xy + text + "|#");
}

// RIP rows are y 60..240: "1O", "28", "2S", "3C", "3W", "4G", "50", "5K", "64", "6O".
const char* const kRowY[10] = {"1O", "28", "2S", "3C", "3W", "4G", "50", "5K", "64", "6O"};

// The x digits here are those of the slot rows too, so each value stands under its heading.
std::string rip_headings() {
    return rip_line("!|*") + rip_line("!|Y01000200") + rip_line("!|c0F") + rip_line("!|c06") +
           rip_line("!|Y00000100") + rip_text("0A0U", "Army") + rip_text("1E0U", "Player") +
           rip_text("620U", "Cities") + rip_text("7M0U", "Armies") + rip_text("9Q0U", "Social") +
           rip_text("C60U", "Military") + rip_text("EE0U", "Arkyn");
}

// The button's last field is a space, so a click sends the same byte as the space bar.
std::string rip_prompt() {
    return rip_line("!|1B460K020X160300080F080700020007000000") +
           rip_line("!|1U6O7N00000W00<>Click to Continue<> |#");
}

std::string ansi_headings() {
    return "\x1b[2J\x1b[H" + sgr(14, 0) + at(1, 1) +
           ansi_line("Tharnwold / Current Scenario", 14, 0) + kBrown + at(3, 3) +
           ansi_line("Army", 6, 0) + at(9, 3) + ansi_line("Player", 6, 0) + at(30, 3) +
           ansi_line("Cities", 6, 0) + at(37, 3) + ansi_line("Armies", 6, 0) + at(44, 3) +
           ansi_line("Social", 6, 0) + at(56, 3) + ansi_line("Military", 6, 0) + at(68, 3) +
           ansi_line("Arkyn", 6, 0);
}

// The slot's letter in white on cyan, then the line's colour.
std::string ansi_mark(int slot) {
    // Slot 1 gives A on row 5 and slot 10 gives J on row 14.
    return "\x1b[0;1;37;46m" + at(3, slot + 4) + ansi_line(std::string(1, 'A' + slot - 1), 15, 3) +
           kBrown;
}

std::string ansi_prompt() {
    return kBrown + at(1, 20) + "Press" + sgr(14, 0) + "[SPC]" + kBrown +
           ansi_line(" to continue", 6, 0);
}

// The levels are left as the test world has them; a test sets those it needs.
void join(TestWorld& caller, int slot, const std::string& name) {
    PlayerSlot& p = caller.player_slot(slot);
    p.name = name;
    p.status = "ACTIVE";
}

// Returns the world's own cell, so the caller can go on to set terrain, population or unit.
MapCell& square(TestWorld& caller, int x, int y, int owner) {
    MapCell& cell = caller.cell_at(x, y);
    cell.owner = static_cast<uint8_t>(owner);
    return cell;
}

}  // namespace

TEST(Scoreboard, NewWorldInRip) {
    CallerOnLine caller(CallerOnLine::Form::kRip);
    caller.keys("x");
    show_scoreboard(caller.session, caller.world);
    std::string expected = rip_headings();
    for (int n = 1; n <= 10; ++n) {
        // Flag numbers have two digits, so only slot 10 goes without the added zero.
        std::string flag = n == 10 ? "TWFL10" : "TWFL0" + std::to_string(n);
        expected += rip_line("!|1I0A" + std::string(kRowY[n - 1]) + "00010" + flag + ".ICN") +
                    rip_text("1E" + std::string(kRowY[n - 1]), "NOT ACTIVE");
    }
    EXPECT_TRUE(bytes_equal(expected + rip_prompt(), caller.take_sent()));
}

TEST(Scoreboard, NewWorldInAnsi) {
    CallerOnLine caller(CallerOnLine::Form::kAnsi);
    caller.keys(" ");
    show_scoreboard(caller.session, caller.world);
    std::string expected = ansi_headings();
    for (int n = 1; n <= 10; ++n)
        expected += ansi_mark(n) + at(9, n + 4) + ansi_line("NOT ACTIVE", 6, 0);
    EXPECT_TRUE(bytes_equal(expected + ansi_prompt(), caller.take_sent()));
}

TEST(Scoreboard, CountsDecideDefeatAndTitlesFollowTheLevels) {
    CallerOnLine caller(CallerOnLine::Form::kAnsi);
    // Slot 1 kept only an emptied Keep: defeated here, whatever its status.
    join(caller, 1, "ALDRIC");
    // Terrain alone counts neither as a city nor as an army.
    square(caller, 5, 5, 1).terrain = 'K';
    // Slot 2 is marked a loser but holds a town, an army and a loaded ship again.
    join(caller, 2, "BRENNA");
    caller.player_slot(2).status = "LOSER";
    // The levels of slots 2 and 3 sit on both sides of a title's limit: social 2499 is Papal and
    // 2500 Avatar, military 2499 is High Lord and 2500 Emperor.
    caller.player_slot(2).social = 2500;
    caller.player_slot(2).military = 2499;
    caller.player_slot(2).arcane = 0;
    square(caller, 6, 6, 2).population = 120;
    square(caller, 7, 7, 2).unit = 'k';
    // The ship and its cargo add one army, not two: with the unit at 7,7 the row shows 2.
    MapCell& ship = square(caller, 8, 8, 2);
    ship.terrain = '~';
    ship.unit = 'g';
    ship.cargo = 'i';
    // Slot 3 has armies but no cities; the squares of nobody and of no slot count for no one.
    join(caller, 3, "CORWIN");
    caller.player_slot(3).social = 2499;
    caller.player_slot(3).military = 2500;
    caller.player_slot(3).arcane = -1;
    square(caller, 9, 9, 3).unit = 'S';
    square(caller, 10, 10, 0).unit = 'S';
    // Owner 200 is beyond the ten slots, so its town must not reach anyone's count.
    square(caller, 11, 11, 200).population = 50;

    caller.keys("q");
    show_scoreboard(caller.session, caller.world);
    std::string expected =
        ansi_headings() + ansi_mark(1) + at(9, 5) + ansi_line("ALDRIC", 6, 0) + at(30, 5) +
        ansi_line("DEFEATED!", 6, 0) + ansi_mark(2) + at(9, 6) + ansi_line("BRENNA", 6, 0) +
        at(30, 6) + ansi_line("1", 6, 0) + at(37, 6) + ansi_line("2", 6, 0) + at(44, 6) +
        ansi_line("Avatar", 6, 0) + kBrown + at(56, 6) + ansi_line("High Lord", 6, 0) + kBrown +
        at(68, 6) + ansi_line("Maje-Blind", 6, 0) + ansi_mark(3) + at(9, 7) +
        ansi_line("CORWIN", 6, 0) + at(30, 7) + ansi_line("0", 6, 0) + at(37, 7) +
        ansi_line("1", 6, 0) + at(44, 7) + ansi_line("Papal", 6, 0) + kBrown + at(56, 7) +
        ansi_line("Emperor", 6, 0) + kBrown + at(68, 7) + ansi_line("Lord Maje", 6, 0);
    for (int n = 4; n <= 10; ++n)
        expected += ansi_mark(n) + at(9, n + 4) + ansi_line("NOT ACTIVE", 6, 0);
    EXPECT_TRUE(bytes_equal(expected + ansi_prompt(), caller.take_sent()));
}

TEST(Scoreboard, RipLinesOfADefeatedAndAFullSlotAndFreshCounts) {
    CallerOnLine caller(CallerOnLine::Form::kRip);
    join(caller, 1, "ALDRIC");
    square(caller, 5, 5, 1).terrain = 'K';
    join(caller, 2, "BRENNA");
    caller.player_slot(2).arcane = 1000;
    square(caller, 6, 6, 2).population = 3;
    // One key for each of the two showings.
    caller.keys("  ");
    show_scoreboard(caller.session, caller.world);
    std::string sent = caller.take_sent();
    std::string slot1 = rip_line("!|1I0A1O00010TWFL01.ICN") + rip_line("!|c06") +
                        rip_text("1E1O", "ALDRIC") + rip_text("621O", "DEFEATED!");
    std::string slot2 = rip_line("!|1I0A2800010TWFL02.ICN") + rip_line("!|c06") +
                        rip_text("1E28", "BRENNA") + rip_text("6228", "1") + rip_text("7M28", "0") +
                        rip_text("9Q28", "Tyrant") + rip_text("C628", "Pacifist") +
                        rip_text("EE28", "High Maje");
    // Joining the rows up to slot 3's flag proves that a defeated row ends at DEFEATED!, with no
    // armies or titles after it.
    EXPECT_NE(sent.find(slot1 + slot2 + rip_line("!|1I0A2S00010TWFL03.ICN")), std::string::npos)
        << visible(sent);

    // The next showing counts again: the settlement is gone, the Keep holds a unit.
    caller.cell_at(6, 6).population = 0;
    // One unit is enough to lift the defeat, though the Keep still adds no city.
    caller.cell_at(5, 5).unit = 'i';
    show_scoreboard(caller.session, caller.world);
    sent = caller.take_sent();
    EXPECT_NE(sent.find(rip_text("1E1O", "ALDRIC") + rip_text("621O", "0") + rip_text("7M1O", "1")),
              std::string::npos);
    EXPECT_NE(sent.find(rip_text("1E28", "BRENNA") + rip_text("6228", "DEFEATED!")),
              std::string::npos);
}
