/*
 * Checks what menu_bar sends for a menu and which key it gives back. Each test scripts the
 * caller's keys before the call, because menu_bar draws the menu and then reads until one of the
 * allowed keys arrives. Keys that are not allowed are passed over, and the answer is in upper
 * case. The allowed keys also decide which buttons or labels are drawn, with exceptions that have
 * tests of their own. Several tests switch one caller from RIP to ANSI halfway, and take_sent then
 * returns only the bytes of the second menu.
 */
#include <gtest/gtest.h>

#include "door/call/program_end.h"
#include "present/menu_bar.h"
#include "present_fixture.h"

namespace {

std::string rip_lines(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* line : lines) out += rip_line(line);
    return out;
}

// The button styles a RIP menu sends ahead of its buttons: kStyle1 for buttons with a word,
// kStyle2 for the direction digits, kStyle3 for buttons with an icon. The first two differ only in
// the two digits after "1B".
const char* const kStyle1 = "!|1B460K020X160300080F080700020007000000";
const char* const kStyle2 = "!|1B0K0K020X160300080F080700020007000000";
const char* const kStyle3 = "!|1B0K0K03042Q000F080F080700020E07000000";

// An ANSI title line at (45, 2) in yellow.
std::string ansi_title(const std::string& title) {
    // The colour is set twice: once before the text, and again by ansi_line after the line end.
    return at(45, 2) + sgr(14, 0) + ansi_line(title, 14, 0);
}

// One ansi_hotkey_label as it goes out.
std::string ansi_label(int column, int row, const std::string& key, const std::string& label) {
    // The key stands in brackets in colour 15 and the label in 10. Where the key is the word's
    // first letter the label leaves it out, so "D" and "isband" read as "[D]isband".
    return at(column, row) + sgr(15, 0) + "[" + key + "]" + sgr(10, 0) + ansi_line(label, 10, 0);
}

}  // namespace

// 'x' is not among the allowed keys and is skipped, so 'Y' is the answer.
TEST(MenuBar, Menu9InRipIsExactlyTheListedLines) {
    CallerOnLine caller(CallerOnLine::Form::kRip);
    caller.keys("xY");
    EXPECT_EQ(menu_bar(caller.form(), caller.session, Menu::kDisband, "YN"), 'Y');
    EXPECT_TRUE(bytes_equal(
        rip_lines({"!|1K", "!|Y04000200", "!|c0E", "!|@8C00Really disband unit?|#", "!|Y00000100",
                   kStyle1, "!|1U8C0U00002H00<>Yes<>Y|#", "!|1U8C1O00002600<>No<>N|#"}),
        caller.take_sent()));
}

// The lower case 'd' is accepted for 'D'. The digit 8 is a direction, so its button comes after
// the worded ones and after a change to kStyle2.
TEST(MenuBar, Menu2WithDisbandSkipAndUpInRip) {
    CallerOnLine caller(CallerOnLine::Form::kRip);
    caller.keys("fd");
    EXPECT_EQ(menu_bar(caller.form(), caller.session, Menu::kOrders, "DS8"), 'D');
    EXPECT_TRUE(bytes_equal(
        rip_lines({"!|1K", "!|Y04000200", "!|c0E", "!|@8C00Move Unit|#", "!|Y00000100", kStyle1,
                   "!|1U8C3C00001W00<>Disband<>D|#", "!|1U8C4600002B00<>Skip Unit<>S|#", kStyle2,
                   "!|1U965000001K00<>8<>8|#"}),
        caller.take_sent()));
}

// The title is "Move Units" here but "Move Unit" in RIP. The two forms have their own texts, and a
// change to one does not carry over to the other.
TEST(MenuBar, Menu2WithDisbandSkipAndUpInAnsi) {
    CallerOnLine caller(CallerOnLine::Form::kAnsi);
    caller.keys("fd");
    EXPECT_EQ(menu_bar(caller.form(), caller.session, Menu::kOrders, "DS8"), 'D');
    EXPECT_TRUE(bytes_equal(ansi_title("Move Units") + ansi_label(45, 6, "D", "isband") +
                                ansi_label(45, 7, "S", "kip Unit") + ansi_label(50, 9, "8", ""),
                            caller.take_sent()));
}

// The spells label is drawn although 'M' is not allowed, so the label alone does not make a key
// valid: both 'M' and 'm' are skipped and the space is returned.
TEST(MenuBar, Menu1DrawsArkynButIgnoresMWhenNotAllowed) {
    CallerOnLine caller(CallerOnLine::Form::kAnsi);
    caller.keys("Mm ");
    EXPECT_EQ(menu_bar(caller.form(), caller.session, Menu::kEndOfTurn, " C"), ' ');
    EXPECT_TRUE(bytes_equal(ansi_title("Post-Move Phase") + ansi_label(45, 3, "SPC", "End Turn") +
                                ansi_label(45, 5, "C", "hange Builds") +
                                ansi_label(45, 7, "M", "rkyn Spells"),
                            caller.take_sent()));
}

// Buttons come in the menu's own order, not that of the allowed keys: 'C' is first in "CPGE", yet
// Cancel is drawn last.
TEST(MenuBar, Menu13ShowsOnlyTheAllowedSpellsInBothForms) {
    CallerOnLine caller(CallerOnLine::Form::kRip);
    caller.keys("wc");
    EXPECT_EQ(menu_bar(caller.form(), caller.session, Menu::kSpells, "CPGE"), 'C');
    EXPECT_TRUE(bytes_equal(
        rip_lines({"!|1K", "!|Y04000200", "!|c0E", "!|@8C00Cast Which Spell?|#", "!|Y00000100",
                   kStyle1, "!|1U8C0U00002800<>Placate<>P|#", "!|1U8C1O00001Z00<>Guardian<>G|#",
                   "!|1U8C2I00001X00<>Enrage<>E|#", "!|1U8C7I00001V00<>Cancel<>C|#"}),
        caller.take_sent()));

    // From here the same caller is on ANSI. The RIP bytes were taken above, so the next comparison
    // starts with the ANSI title.
    caller.session.call.rip_mode = false;
    caller.session.call.ansi_mode = true;
    caller.keys("e");
    EXPECT_EQ(menu_bar(caller.form(), caller.session, Menu::kSpells, "CPGE"), 'E');
    EXPECT_TRUE(bytes_equal(ansi_title("Cast Which Spell?") + ansi_label(45, 3, "P", "Placate") +
                                ansi_label(45, 4, "G", "Guardian") +
                                ansi_label(45, 5, "E", "Enrage") +
                                ansi_label(45, 11, "C", "Cancel"),
                            caller.take_sent()));
}

// Both buttons use the icon TW24 and are told apart by their words. The ANSI labels start with a
// space, because the key is followed by the whole name.
TEST(MenuBar, Menu12IconButtonsForWolfridersAndDireWolves) {
    CallerOnLine caller(CallerOnLine::Form::kRip);
    caller.keys("i");
    EXPECT_EQ(menu_bar(caller.form(), caller.session, Menu::kArkynUnits, "WI"), 'I');
    EXPECT_TRUE(
        bytes_equal(rip_lines({"!|1K", "!|Y04000200", "!|c0E", "!|@8C00Which Unit?|#",
                               "!|Y00000100", kStyle3, "!|1U8C0U00002F00TW24<>Wolfriders<>W|#",
                               "!|1U8C2800002100TW24<>Dire Wolves<>I|#"}),
                    caller.take_sent()));

    caller.session.call.rip_mode = false;
    caller.session.call.ansi_mode = true;
    caller.keys("w");
    EXPECT_EQ(menu_bar(caller.form(), caller.session, Menu::kArkynUnits, "WI"), 'W');
    EXPECT_TRUE(bytes_equal(ansi_title("What Unit?") + ansi_label(45, 3, "W", " Wolfriders") +
                                ansi_label(45, 5, "I", " Dire Wolves"),
                            caller.take_sent()));
}

// Without a title, the button style follows right after the opening lines.
TEST(MenuBar, TitlelessMenu7AndTriplexMenu8) {
    CallerOnLine caller(CallerOnLine::Form::kRip);
    caller.keys("q");
    EXPECT_EQ(menu_bar(caller.form(), caller.session, Menu::kConfirmBuild, "YNQ"), 'Q');
    EXPECT_TRUE(bytes_equal(rip_lines({"!|1K", "!|Y00000100", kStyle1, "!|1U8C2I00002H00<>Yes<>Y|#",
                                       "!|1U8C3C00002600<>No<>N|#", "!|1U8C4600002900<>Quit<>Q|#"}),
                            caller.take_sent()));

    // Only the Galleon is drawn, as 'G' is the one key allowed. The title's font line differs from
    // that of the other menus here.
    caller.keys("g");
    EXPECT_EQ(menu_bar(caller.form(), caller.session, Menu::kNavalUnits, "G"), 'G');
    EXPECT_TRUE(
        bytes_equal(rip_lines({"!|1K", "!|Y01000200", "!|c0E", "!|@8C00Which Unit?|#",
                               "!|Y00000100", kStyle3, "!|1U8C2I00001Z00TW15<>Galleon<>G|#"}),
                    caller.take_sent()));
}

// In RIP the Cancel button is drawn though 'C' is not in "3 7". The space in that string gives no
// button, and 7 is drawn before 3, in the order of the pad from the top row down.
TEST(MenuBar, CancelOfThePadMenusIsAlwaysARipButtonButAnAnsiLabelOnlyWhenAllowed) {
    CallerOnLine caller(CallerOnLine::Form::kRip);
    caller.keys("3");
    EXPECT_EQ(menu_bar(caller.form(), caller.session, Menu::kAim, "3 7"), '3');
    EXPECT_TRUE(
        bytes_equal(rip_lines({"!|1K", "!|Y04000200", "!|c0E", "!|@8C00Aim where?|#", "!|Y00000100",
                               kStyle1, "!|1U8C0U00001V00<>Cancel<>C|#", kStyle2,
                               "!|1U8C2I00001J00<>7<>7|#", "!|1UA04600001F00<>3<>3|#"}),
                    caller.take_sent()));

    // All eight directions are allowed but 'C' is not, so no Cancel label may appear. The labels
    // form the pad itself: columns 45, 50 and 55, rows 4 to 6, with the middle left empty.
    caller.session.call.rip_mode = false;
    caller.session.call.ansi_mode = true;
    caller.keys("1");
    EXPECT_EQ(menu_bar(caller.form(), caller.session, Menu::kLoadShip, "12346789"), '1');
    EXPECT_TRUE(bytes_equal(ansi_title("Load Ship from Where?") + ansi_label(45, 4, "7", "") +
                                ansi_label(50, 4, "8", "") + ansi_label(55, 4, "9", "") +
                                ansi_label(45, 5, "4", "") + ansi_label(55, 5, "6", "") +
                                ansi_label(45, 6, "1", "") + ansi_label(50, 6, "2", "") +
                                ansi_label(55, 6, "3", ""),
                            caller.take_sent()));
}

// kStyle2 is the last line sent, with no button after it.
TEST(MenuBar, PadStyleIsSentEvenWithNoDirectionAllowed) {
    CallerOnLine caller(CallerOnLine::Form::kRip);
    caller.keys("c");
    EXPECT_EQ(menu_bar(caller.form(), caller.session, Menu::kUnloadShip, "C"), 'C');
    EXPECT_TRUE(
        bytes_equal(rip_lines({"!|1K", "!|Y04000200", "!|c0E", "!|@8C00Unload Ship to where?|#",
                               "!|Y00000100", kStyle1, "!|1U8C0U00001V00<>Cancel<>C|#", kStyle2}),
                    caller.take_sent()));
}

TEST(MenuBar, Menu4DrawsAllThreeSciences) {
    CallerOnLine caller(CallerOnLine::Form::kAnsi);
    caller.keys("a");
    EXPECT_EQ(menu_bar(caller.form(), caller.session, Menu::kScience, "SMA"), 'A');
    EXPECT_TRUE(bytes_equal(ansi_title("Which Science do we study?") +
                                ansi_label(45, 3, "S", "ocial") + ansi_label(45, 5, "M", "iltary") +
                                ansi_label(45, 7, "A", " Arkyn"),
                            caller.take_sent()));
}

// The casts make menu numbers that have no layout. RIP still gets its opening "!|1K" and ANSI gets
// nothing, but the allowed key is waited for as usual.
TEST(MenuBar, UnknownMenuNumbersDrawNothingAndStillWait) {
    CallerOnLine caller(CallerOnLine::Form::kRip);
    caller.keys("y");
    EXPECT_EQ(menu_bar(caller.form(), caller.session, static_cast<Menu>(15), "Y"), 'Y');
    EXPECT_TRUE(bytes_equal(rip_line("!|1K"), caller.take_sent()));

    caller.session.call.rip_mode = false;
    caller.session.call.ansi_mode = true;
    caller.keys("zy");
    EXPECT_EQ(menu_bar(caller.form(), caller.session, static_cast<Menu>(0), "Y"), 'Y');
    // Nothing is taken between the two ANSI calls, so the last check covers both of them.
    caller.keys("y");
    EXPECT_EQ(menu_bar(caller.form(), caller.session, static_cast<Menu>(-3), "Y"), 'Y');
    EXPECT_EQ(caller.take_sent(), "");
}

TEST(MenuBar, PlainCallDrawsNothingButTakesTheKey) {
    CallerOnLine caller(CallerOnLine::Form::kPlain);
    caller.keys("n");
    EXPECT_EQ(menu_bar(caller.form(), caller.session, Menu::kDisband, "YN"), 'N');
    EXPECT_EQ(caller.take_sent(), "");
}

// With an empty list of allowed keys no key can end the wait, so the only way out is the
// ProgramEnd thrown when the caller has been idle too long. Between the warning and the last
// message the cursor goes back to (1, 1) and the colour to 7 on 0.
TEST(MenuBar, WithNoAllowedKeyItWaitsUntilTheDoorEndsTheCall) {
    CallerOnLine caller(CallerOnLine::Form::kAnsi);
    caller.keys("ab1 \r");
    EXPECT_THROW(menu_bar(caller.form(), caller.session, static_cast<Menu>(99), ""), ProgramEnd);
    // The ignored keys were not echoed: only the idle warning and the
    // inactivity message went out.
    EXPECT_TRUE(bytes_equal(
        at(1, 23) + sgr(14, 0) +
            "Still there? Press a key within a minute, or you return to the BBS." + at(1, 1) +
            sgr(7, 0) + at(1, 23) + sgr(14, 0) + "\x1b[KKeyboard input time has expired!",
        caller.take_sent()));
}
