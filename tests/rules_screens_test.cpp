// The exact bytes of the rules' own screens in both forms: the battle
// screen, the cancelled shot, a spell's result and its abort, and the Change
// Builds question.

#include <gtest/gtest.h>

#include "present_fixture.h"
#include "rules/develop.h"
#include "rules/melee.h"
#include "rules/ranged.h"
#include "rules/spells.h"
#include "rules_fixture.h"
#include "turns/turn_driver.h"

namespace {

// Rows erased from column 45 in ANSI.
std::string ansi_rows_cleared(int first, int last) {
    std::string out = sgr(7, 0);
    // Escape [K wipes from the cursor to the end of the row, so putting the cursor at column 45
    // first keeps whatever stands in columns 1 to 44, such as the map. Both bounds are included:
    // (13, 21) gives nine rows.
    for (int row = first; row <= last; ++row) out += at(45, row) + ansi_line("\x1b[K", 7, 0);
    return out;
}

// What clear_prompt_area sends in ANSI: rows 1 to 11 erased from column 45.
std::string ansi_clear() {
    // The battle screen reaches below these rows, so it needs a second erase of its own for rows
    // 13 to 21; row 12 belongs to neither.
    return ansi_rows_cleared(1, 11);
}

// After the key, the battle screen's rows below the prompt area.
const std::string kBattleRowsCleared = ansi_rows_cleared(13, 21);

// RIP coordinates are pairs of base 36 digits. S0100 picks a solid black fill, and B8200I29A fills
// from (290, 0) to (650, 334): 82 is 8 * 36 + 2 and 9A is 9 * 36 + 10. One bar therefore covers
// the whole right side, including the part where a battle's lower half is drawn.
const std::string kRipClear = rip_line("!|=00000001|S0100") + rip_line("!|B8200I29A");

// One ANSI die: its three rows in black on light grey.
std::string ansi_die(int column, int row, const char* top, const char* middle, const char* bottom) {
    // The three rows share one column and go down from the given row. The die leaves the grey
    // background on, so expected text that follows it has to set its own colours again.
    return sgr(0, 7) + at(column, row) + ansi_line(top, 0, 7) + at(column, row + 1) +
           ansi_line(middle, 0, 7) + at(column, row + 2) + ansi_line(bottom, 0, 7);
}

// Each string is one RIP line without its ending, which rip_line supplies. A carriage return in
// front of a group is not part of this and is added by the tests that expect one.
std::string rip_lines(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* line : lines) out += rip_line(line);
    return out;
}

}  // namespace

// Paladins roll 3, 6, 5 and count 4, 6, 6 (a 6 stays 6 on the battle
// screen); the Knights roll 2 and 1.
TEST(Screens, BattleScreenInAnsi) {
    // The battle takes just the two unit letters, so no square has to be put on the map.
    RulesCall call(Screen::kAnsi);
    // The faces are used up in order, the attacker's first: three for 'P', then two for 'k'. A
    // different number of dice on either side would shift the faces of the dice after it.
    call.roll_next({3, 6, 5, 2, 1});
    call.keys(" ");
    EXPECT_TRUE(resolve_battle(call.turn, 'P', 'k'));
    // Dice stand five columns apart from column 50, the attacker's on rows 4 to 6 and the
    // defender's on rows 14 to 16. The order of codes matters as much as the text: DEFENDER sets
    // its colour before moving the cursor, while VICTORY! moves first and then sets the colour.
    std::string expected =
        ansi_clear() + at(45, 1) + sgr(4, 0) + ansi_line("* WAR! *", 4, 0) + sgr(15, 0) +
        at(45, 3) + ansi_line("ATTACKER", 15, 0) + ansi_die(50, 4, "O O", "   ", "O O") +
        ansi_die(55, 4, "OOO", "   ", "OOO") + ansi_die(60, 4, "OOO", "   ", "OOO") + sgr(15, 0) +
        at(45, 13) + ansi_line("DEFENDER", 15, 0) + ansi_die(50, 14, "O  ", "   ", "  O") +
        ansi_die(55, 14, "   ", " O ", "   ") + at(45, 20) + sgr(4, 0) +
        ansi_line("VICTORY!", 4, 0) + sgr(15, 0) + at(45, 21) +
        ansi_line("Press any key...", 15, 0) + kBattleRowsCleared;
    EXPECT_TRUE(bytes_equal(expected, call.take_sent()));
}

// The same rolls in pixels. A die is a white bar of 20 by 20 with black circles of radius 2 on it:
// B911E9L1Y runs from (325, 50) to (345, 70), and the pips of the 4 sit at x 330 and 340, y 55 and
// 65. Dice are 25 pixels apart, the attacker's at y 50 and the defender's at y 150.
TEST(Screens, BattleScreenInRip) {
    RulesCall call(Screen::kRip);
    call.roll_next({3, 6, 5, 2, 1});
    call.keys(" ");
    EXPECT_TRUE(resolve_battle(call.turn, 'P', 'k'));
    // The mouse fields of the buttons the clearing covered go first.
    std::string expected = kRipClear + rip_lines({
                                           "!|1K",
                                           "!|Y01000200",
                                           "!|c0F",
                                           "!|@8C00* WAR! *|#",
                                           "!|1B460K020X160300080F080700020007000000",
                                           "!|Y00000100",
                                           "!|Y00000100",
                                           "!|c0F",
                                           "!|@8C14ATTACKER|#",
                                           // 4 at (325, 50)
                                           "!|S010F|B911E9L1Y",
                                           "!|c00",
                                           "!|C961J02",
                                           "!|C9G1J02",
                                           "!|C961T02",
                                           "!|C9G1T02",
                                           // 6 at (350, 50)
                                           "!|S010F|B9Q1EAA1Y",
                                           "!|c00",
                                           "!|C9V1J02",
                                           "!|CA01J02",
                                           "!|CA51J02",
                                           "!|C9V1T02",
                                           "!|CA01T02",
                                           "!|CA51T02",
                                           // 6 at (375, 50)
                                           "!|S010F|BAF1EAZ1Y",
                                           "!|c00",
                                           "!|CAK1J02",
                                           "!|CAP1J02",
                                           "!|CAU1J02",
                                           "!|CAK1T02",
                                           "!|CAP1T02",
                                           "!|CAU1T02",
                                           "!|Y00000100",
                                           "!|c0F",
                                           "!|@8C3WDEFENDER|#",
                                           // 2 at (325, 150)
                                           "!|S010F|B91469L4Q",
                                           "!|c00",
                                           "!|C964B02",
                                           "!|C9G4L02",
                                           // 1 at (350, 150)
                                           "!|S010F|B9Q46AA4Q",
                                           "!|c00",
                                           "!|CA04G02",
                                           "!|Y01000200",
                                           "!|c0F",
                                           "!|@8C5K* VICTORY! *|#",
                                           "!|1\x1b"
                                           "0000$MUSIC$|#",
                                           "!|1B460K020X160300080F080700020007000000",
                                           "!|1U8C6Y00001A00<>OK<>.|#",
                                       });
    // The expected bytes stop at the OK button. The key that closes the screen sends nothing more
    // here, whereas the ANSI form erases its lower rows after the key.
    EXPECT_TRUE(bytes_equal(expected, call.take_sent()));
}

// A lost battle differs from a won one in its last part, so just the end of the output is
// compared: the result line, the sound in RIP, and the wait for a key.
TEST(Screens, DefeatInBothForms) {
    {
        RulesCall call(Screen::kRip);
        // One die a side: the attacker's 1 loses to the defender's 6.
        call.roll_next({1, 6});
        // The OK button itself sends a full stop; an x typed instead closes the screen as well, so
        // the wait is not tied to the button's key.
        call.keys("x");
        EXPECT_FALSE(resolve_battle(call.turn, 'i', 'S'));
        std::string sent = call.take_sent();
        // The literal is split after \x1b because a hex escape takes in all the hex digits that
        // follow it. Joined to 0000 it would be one number too large for a character.
        std::string tail =
            rip_lines({"!|Y01000200", "!|c0E", "!|@8C5K> DEFEAT! <|#",
                       "!|1\x1b"
                       "0000$ALARM$|#",
                       "!|1B460K020X160300080F080700020007000000", "!|1U8C6Y00001A00<>OK<>.|#"});
        // The sizes are unsigned, so with less output than the tail the subtraction below would
        // wrap to a huge position and substr would throw. Stopping the test here gives a readable
        // failure.
        ASSERT_GE(sent.size(), tail.size());
        EXPECT_TRUE(bytes_equal(tail, sent.substr(sent.size() - tail.size())));
    }
    {
        RulesCall call(Screen::kAnsi);
        call.roll_next({1, 6});
        call.keys("x");
        EXPECT_FALSE(resolve_battle(call.turn, 'i', 'S'));
        std::string sent = call.take_sent();
        std::string tail = at(45, 20) + sgr(4, 0) + ansi_line("DEFEAT!", 4, 0) + sgr(15, 0) +
                           at(45, 21) + ansi_line("Press any key...", 15, 0) + kBattleRowsCleared;
        ASSERT_GE(sent.size(), tail.size());
        EXPECT_TRUE(bytes_equal(tail, sent.substr(sent.size() - tail.size())));
    }
}

// A Catapault at (10, 10) moves its aim up-right once and cancels.
TEST(Screens, CancelledShotInAnsi) {
    RulesCall call(Screen::kAnsi);
    call.put(10, 10, '.', 't', 1, 0, 1);
    // The 9 steps the aim, the C cancels, and the space answers the closing "Press a key".
    call.keys("9C ");
    ranged_attack(call.turn, 't', 10, 10);
    // Builds the direction pad for the given keys, in the order given. A key's index in the order
    // string picks its column and row: 6 is at index 4, so it goes to column 55, row 6. The
    // middle, column 50 on row 6, stays empty. Keys must come from those eight, since the index is
    // used on the tables unchecked.
    auto pad = [](const char* keys) {
        std::string out;
        for (const char* k = keys; *k != '\0'; ++k) {
            static const std::string order = "78946123";
            size_t i = order.find(*k);
            static const int columns[] = {45, 50, 55, 45, 55, 45, 50, 55};
            static const int rows[] = {5, 5, 5, 6, 6, 7, 7, 7};
            // The sum has to start from a std::string: "[" + *k on its own would add the
            // character's code to a pointer instead of joining text.
            out += at(columns[i], rows[i]) + sgr(15, 0) + "[" + *k + "]" + sgr(10, 0) +
                   ansi_line("", 10, 0);
        }
        return out;
    };
    // No enemy unit is on the map, so the menu has Cancel and the pad but no Target. Cancel comes
    // before the pad in the bytes.
    std::string aim_menu = at(45, 2) + sgr(14, 0) + ansi_line("Aim Where?", 14, 0) + at(45, 3) +
                           sgr(15, 0) + "[C]" + sgr(10, 0) + ansi_line("ancel", 10, 0);
    // The cursor on the firing unit was the frame: once erased, the frame is drawn again.
    std::string frame = sgr(9, 0) + at(20, 9) + "---" + at(20, 11) + "---";
    // The step offers the same keys: the menu stays, only the cursor moves.
    std::string expected =
        ansi_clear() + frame + aim_menu + pad("78946123") + sgr(9, 0) + at(20, 9) + "   " +
        at(20, 11) + "   " + frame + sgr(9, 0) + at(24, 7) + "---" + at(24, 9) + "---" + sgr(9, 0) +
        at(24, 7) + "   " + at(24, 9) + "   " + ansi_clear() + sgr(14, 0) + at(45, 2) +
        ansi_line("Attack Cancelled!", 14, 0) + at(45, 11) + ansi_line("Press a key", 14, 0);
    // One square is four columns wide and two rows high here, so the aim at (11, 9) has its bars
    // at column 24, rows 7 and 9, against column 20, rows 9 and 11 for the firing unit. The two do
    // not overlap, which is why erasing the second cursor is not followed by the frame, as it is
    // in RIP.
    EXPECT_TRUE(bytes_equal(expected, call.take_sent()));
}

// In pixels the two outlines do touch. R412Q4V3C is (145, 98) to (175, 120) around the firing
// unit, and R4V265P2S is (175, 78) to (205, 100) around the aim. They share x 175 and the rows 98
// to 100, so blacking out either one damages the other's lines.
TEST(Screens, CancelledShotInRip) {
    RulesCall call(Screen::kRip);
    call.put(10, 10, '.', 't', 1, 0, 1);
    call.keys("9C ");
    ranged_attack(call.turn, 't', 10, 10);
    // The second button style changes the size from 150 by 20, used for Cancel, to 20 by 20 for
    // the pad. The pad's buttons stand 30 pixels apart, at x 300, 330 and 360 and y 90, 120 and
    // 150. The last field of a button is the key it sends.
    std::string menu = rip_lines({
        "!|1K",
        "!|Y04000200",
        "!|c0E",
        "!|@8C00Aim where?|#",
        "!|Y00000100",
        "!|1B460K020X160300080F080700020007000000",
        "!|1U8C0U00001V00<>Cancel<>C|#",
        "!|1B0K0K020X160300080F080700020007000000",
        "!|1U8C2I00001J00<>7<>7|#",
        "!|1U962I00001K00<>8<>8|#",
        "!|1UA02I00001L00<>9<>9|#",
        "!|1U8C3C00001G00<>4<>4|#",
        "!|1UA03C00001I00<>6<>6|#",
        "!|1U8C4600001D00<>1<>1|#",
        "!|1U964600001E00<>2<>2|#",
        "!|1UA04600001F00<>3<>3|#",
    });
    // Erasing the cursor cuts into the top row of the square below it, which
    // is drawn again: (10, 11) at (150, 120), then (11, 10) at (180, 100).
    // The cursor on the firing unit and beside it shares edges with the centre
    // frame, which is drawn again after each of the two.
    std::string frame = "\r" + rip_lines({"!|=00000001", "!|c0F", "!|R412Q4V3C"});
    // The step offers the same keys: the menu stays, only the cursor moves.
    std::string expected =
        kRipClear + frame + menu + "\r" + rip_lines({"!|=00000001", "!|c00", "!|R412Q4V3C"}) +
        rip_lines({"!|1I463C00010TW01.ICN", "!|1I4Q3C00010TWFL12.ICN"}) + frame + "\r" +
        rip_lines({"!|=00000001", "!|c0F", "!|R4V265P2S"}) + "\r" +
        rip_lines({"!|=00000001", "!|c00", "!|R4V265P2S"}) +
        rip_lines({"!|1I502S00010TW01.ICN", "!|1I5K2S00010TWFL12.ICN"}) + frame + kRipClear +
        rip_lines({"!|1K", "!|Y04000200", "!|c06", "!|@8D01Ranged Attack|#", "!|c0E",
                   "!|@8C00Ranged Attack|#", "!|c06", "!|@8D0VCancelled!|#", "!|c0E",
                   "!|@8C0UCancelled!|#", "!|1B460K020X160300080F080700020007000000", "!|Y00000100",
                   "!|1U8C5K00000Z00<>OK<>#|#"});
    EXPECT_TRUE(bytes_equal(expected, call.take_sent()));
}

TEST(Screens, SpellResultAndAbortInAnsi) {
    RulesCall call(Screen::kAnsi);
    PlayerSlot& me = call.active_player(1);
    // The reference writes straight into the player's slot, so these values are in place before
    // the first spell menu is drawn.
    me.arcane = 20;
    me.arcane_pool = 100;
    // An own village with no unit on it gives Guardian a place to create its one unit.
    call.put(3, 3, '.', '-', 1, 50);
    // One string serves both casts: G and a space for the first, C and a space for the second. If
    // the first cast took one key more or less, the second would read the wrong one.
    call.keys("G C ");
    cast_spell(call.turn);
    cast_spell(call.turn);
    // Unlike [C]ancel in the aim menu, the label here is the whole word after the bracketed key,
    // as in [P]Placate.
    auto item = [](int row, const char* key, const char* label) {
        return at(45, row) + sgr(15, 0) + "[" + key + "]" + sgr(10, 0) + ansi_line(label, 10, 0);
    };
    std::string title = at(45, 2) + sgr(14, 0) + ansi_line("Cast Which Spell?", 14, 0);
    std::string ack = at(45, 10) + sgr(14, 0) + ansi_line("Press a key", 14, 0);
    // The pool falls from 100 to 0: its old digits are blanked, then the panel is drawn.
    std::string rank =
        sgr(7, 0) + at(19, 21) + "   " + sgr(14, 0) + at(8, 2) + ansi_line("PLAYER", 14, 0);
    const char* labels[] = {"Military:", "Social:", "Arkyn:", "Arkyn Pool:"};
    // The three titles are padded to 11 characters, so a shorter one covers a longer one before
    // it. The pool's number has no padding, which is why its three old digits at column 19, right
    // after the 11 letters of "Arkyn Pool:" from column 8, are blanked first.
    const char* values[] = {"Pacifist   ", "Tyrant     ", "Student    ", "0"};
    for (int i = 0; i < 4; ++i)
        rank += at(8, 18 + i) + sgr(14, 0) + labels[i] + sgr(6, 0) + ansi_line(values[i], 6, 0);
    // The rank panel is drawn before the result text, so the new pool is already on screen when
    // the spell is announced. The second menu, with the pool at 0, offers Cancel alone, and Cancel
    // keeps row 11 although the rows above it are empty.
    std::string expected = ansi_clear() + title + item(3, "P", "Placate") +
                           item(4, "G", "Guardian") + item(11, "C", "Cancel") + ansi_clear() +
                           rank + at(45, 1) + sgr(14, 0) + ansi_line("Guardian Spell Cast", 14, 0) +
                           at(45, 3) + sgr(9, 0) + ansi_line("1 Units Created!", 9, 0) + ack +
                           ansi_clear() + title + item(11, "C", "Cancel") + ansi_clear() +
                           at(45, 1) + sgr(14, 0) + ansi_line("Spell Casting Aborted", 14, 0) + ack;
    EXPECT_TRUE(bytes_equal(expected, call.take_sent()));
}

TEST(Screens, SpellResultAndAbortInRip) {
    RulesCall call(Screen::kRip);
    PlayerSlot& me = call.active_player(1);
    me.arcane = 20;
    me.arcane_pool = 100;
    call.put(3, 3, '.', '-', 1, 50);
    call.keys("G C ");
    cast_spell(call.turn);
    cast_spell(call.turn);
    // Both casts open with the same bytes; what differs is which buttons follow.
    std::string menu_head = rip_lines({"!|1K", "!|Y04000200", "!|c0E", "!|@8C00Cast Which Spell?|#",
                                       "!|Y00000100", "!|1B460K020X160300080F080700020007000000"});
    std::string ack = rip_lines(
        {"!|1B460K020X160300080F080700020007000000", "!|Y00000100", "!|1U8C5K00000W00<>OK<>+|#"});
    // The black box B3C783Z7H runs from (120, 260) to (143, 269), 24 pixels wide: room for the
    // three old digits at 8 pixels each. The new 0 is then drawn at the same corner, 3C78. The
    // abort title is drawn twice, one pixel apart, while the result's title is drawn once.
    std::string expected =
        kRipClear + menu_head +
        rip_lines({"!|1U8C0U00002800<>Placate<>P|#", "!|1U8C1O00001Z00<>Guardian<>G|#",
                   "!|1U8C7I00001V00<>Cancel<>C|#"}) +
        kRipClear +
        // The pool's old value is covered in black, then the panel is drawn.
        rip_lines({"!|S0100|B3C783Z7H", "!|Y04000200", "!|c06", "!|@0K00PLAYER|#", "!|Y00000100",
                   "!|@0K5KMilitary:|#", "!|@3C5KPacifist   |#", "!|@0K64Social:|#",
                   "!|@3C64Tyrant     |#", "!|@0K6OArkyn:|#", "!|@3C6OStudent    |#",
                   "!|@0K78Arkyn Pool:|#", "!|@3C780|#"}) +
        rip_lines({"!|1K", "!|Y04000200", "!|c0E", "!|@8C00Guardian Spell Cast|#",
                   "!|@8C0U1 Units Created!|#"}) +
        ack + kRipClear + menu_head + rip_line("!|1U8C7I00001V00<>Cancel<>C|#") + kRipClear +
        rip_lines({"!|1K", "!|Y04000200", "!|c0E", "!|@8D01Spell Casting Aborted|#",
                   "!|@8C00Spell Casting Aborted|#"}) +
        ack;
    EXPECT_TRUE(bytes_equal(expected, call.take_sent()));
}

// The question after the map window (whose squares are the map view's own).
TEST(Screens, ChangeBuildsQuestionInBothForms) {
    {
        RulesCall call(Screen::kAnsi);
        call.active_player(1);
        // put returns the square itself, so the build can be set in the same statement. The letter
        // P has to appear as "Paladins" in the question.
        call.put(3, 3, '.', '-', 1, 50).build = 'P';
        // Q leaves the question at once, which makes the question the last thing sent and lets the
        // test compare the end of the output.
        call.keys("Q");
        develop_menu(call.turn);
        std::string sent = call.take_sent();
        std::string question = ansi_clear() + sgr(9, 0) + at(20, 9) + "---" + at(20, 11) + "---" +
                               sgr(14, 0) + at(45, 1) + ansi_line("Area is developing", 14, 0) +
                               at(45, 2) + ansi_line("Paladins", 14, 0) + at(45, 3) +
                               ansi_line("Change Build?", 14, 0) + at(45, 4) + sgr(15, 0) + "[Y]" +
                               sgr(10, 0) + ansi_line("es", 10, 0) + at(45, 5) + sgr(15, 0) +
                               "[N]" + sgr(10, 0) + ansi_line("o", 10, 0) + at(45, 6) + sgr(15, 0) +
                               "[Q]" + sgr(10, 0) + ansi_line("uit", 10, 0);
        ASSERT_GE(sent.size(), question.size());
        EXPECT_TRUE(bytes_equal(question, sent.substr(sent.size() - question.size())));
        // Both searches agree when the first cursor move to column 20, row 10 is directly followed
        // by the square's text. Anything else written there first would put them at different
        // positions. Row 10 lies between the two bars of the frame.
        EXPECT_EQ(sent.find(at(20, 10) + "T2A"), sent.find(at(20, 10)));  // the centre square
    }
    {
        RulesCall call(Screen::kRip);
        call.active_player(1);
        // A square with no build chosen reads "Nothing", the other case from the ANSI half.
        call.put(3, 3, '.', '-', 1, 50).build = '-';
        call.keys("Q");
        develop_menu(call.turn);
        std::string sent = call.take_sent();
        // No centre frame comes between the clearing and the question here, as it does in ANSI.
        std::string question =
            kRipClear +
            rip_lines({"!|Y04000200", "!|c06", "!|@8C00Area is developing|#", "!|@8C0UNothing|#",
                       "!|@8C1OChange Build?|#", "!|1K", "!|Y00000100",
                       "!|1B460K020X160300080F080700020007000000", "!|1U8C2I00002H00<>Yes<>Y|#",
                       "!|1U8C3C00002600<>No<>N|#", "!|1U8C4600002900<>Quit<>Q|#"});
        ASSERT_GE(sent.size(), question.size());
        EXPECT_TRUE(bytes_equal(question, sent.substr(sent.size() - question.size())));
        // The icon goes to 462S, which is (150, 100), the centre square of the window. It is sent
        // before the question, so it is searched for in the whole output.
        EXPECT_NE(sent.find("!|1I462S00010TW17.ICN\r\n"), std::string::npos);  // the village
    }
}

// A terminal without ANSI gets a battle's dice as lines of text and nothing
// else of the turn, and each screen still takes its key.
TEST(Screens, APlainTextCallSeesOnlyTheBattleDice) {
    RulesCall call(Screen::kPlain);
    // Both Arkyn values are high enough for Wealth to be on offer, which the last check depends
    // on.
    call.active_player(1, "ALICE").arcane = 2500;
    call.player_slot(1).arcane_pool = 12000;
    call.put(10, 10, '.', 'a', 1, 60, 1);
    call.put(11, 10, '.', 'k', 2, 0, 1);
    call.roll_next({3, 6, 5, 2, 1});
    call.keys(" ");
    EXPECT_TRUE(resolve_battle(call.turn, 'P', 'k'));
    // With no cursor to place them, the five dice come one below another, three lines each: 4, 6
    // and 6 for the attacker, then 2 and 1. Taking the output here also empties it, so the later
    // check for nothing sent covers the steps that follow and not the dice.
    EXPECT_TRUE(
        bytes_equal("O O\r\n   \r\nO O\r\nOOO\r\n   \r\nOOO\r\nOOO\r\n   \r\nOOO\r\n"
                    "O  \r\n   \r\n  O\r\n   \r\n O \r\n   \r\n",
                    call.take_sent()));
    call.keys("C ");  // the shot cancelled
    // False means no shot was fired. The space after C is still needed, although the message it
    // answers is not shown; without it the next screen's keys would be out of step.
    EXPECT_FALSE(ranged_attack(call.turn, 'a', 10, 10));
    call.keys("W ");  // Wealth
    cast_spell(call.turn);
    call.keys("C ");  // casting aborted
    cast_spell(call.turn);
    call.keys("YSSQ");  // Change Builds: Social Science, then quit
    develop_menu(call.turn);
    call.keys("S ");  // a whole turn: the Archers skip, the turn ends
    // ends_call gives false when the turn comes to its end with the keys it was given.
    EXPECT_FALSE(call.ends_call([&] { take_turn(call.turn); }));
    EXPECT_EQ(call.take_sent(), "");
    // With nothing on screen, the pool is the evidence that the menu took its key: 12000 less 500
    // for Wealth.
    EXPECT_EQ(call.player_slot(1).arcane_pool, 11500);  // Wealth was cast
}

// "Use Arkyn" with too small a pool: the reason under the end-of-turn menu,
// which stays; the second M is not taken.
TEST(Screens, NoSpellReasonInBothForms) {
    for (Screen form : {Screen::kAnsi, Screen::kRip}) {
        RulesCall call(form);
        PlayerSlot& me = call.active_player(1);
        me.arcane = 3;
        me.arcane_pool = 7;
        // The first M brings up the reason, the second must change nothing, and the space ends the
        // turn's menu.
        call.keys("MM ");
        unit_cycle(call.turn);
        std::string sent = call.take_sent();
        std::string reason =
            form == Screen::kAnsi
                ? sgr(14, 0) + at(45, 9) + ansi_line("Your Arkyn Pool is too small:", 14, 0) +
                      at(45, 10) + ansi_line("7 of the 51 points a spell needs.", 14, 0)
                : rip_lines({"!|Y00000100", "!|c0E", "!|@8C3MYour Arkyn Pool is too small:|#",
                             "!|@8C417 of the 51 points a spell needs.|#"});
        std::string menu_end = form == Screen::kAnsi ? "rkyn Spells" : "<>Use Arkyn<>M|#";
        // The search starts from the last place the menu's final label occurs. Had the menu been
        // drawn again after the second M, this point would move past the reason and the comparison
        // would fail.
        size_t after_menu = sent.find("\r\n", sent.rfind(menu_end)) + 2;
        // In ANSI the colour is sent again after the label's line break. Those bytes still belong
        // to the menu, so they are skipped too.
        if (form == Screen::kAnsi) after_menu += sgr(10, 0).size();
        // The rest of the output up to its very end has to equal the reason, so this also shows
        // that the second M and the space sent nothing.
        EXPECT_TRUE(bytes_equal(reason, sent.substr(after_menu)));
    }
}
