/*
 * Checks, byte for byte, the RIP command lines and ANSI key labels that the builders send to a
 * caller. A test puts a CallerOnLine in one form, calls builders on its session, then compares
 * what take_sent() hands back with a string put together from helpers such as rip_line() and
 * ansi_line(). Since take_sent() also empties what was collected, a later comparison in the same
 * test sees just the bytes sent since the earlier one.
 */
#include <gtest/gtest.h>

#include "present/rip.h"
#include "present_fixture.h"

// Base 36 with digits 0-9 then A-Z: 150 is 4 * 36 + 6, so "46", and 42810 is 33 * 1296 + 1 * 36 +
// 6, so "0X16". The width is a minimum: 1296 gets its three digits even at width 2. Widths 0 and 1
// act as 2, width 40 is cut to ten digits, and a negative value becomes zero.
TEST(Meganum, WorkedValues) {
    struct Case {
        int32_t value;
        int width;
        const char* text;
    } cases[] = {
        {0, 2, "00"},      {5, 2, "05"},          {35, 2, "0Z"},      {36, 2, "10"},
        {150, 2, "46"},    {300, 2, "8C"},        {650, 2, "I2"},     {1295, 2, "ZZ"},
        {1296, 2, "100"},  {20, 4, "000K"},       {42810, 4, "0X16"}, {5282, 4, "042Q"},
        {1826, 4, "01EQ"}, {7, 0, "07"},          {7, 1, "07"},       {2147483647, 2, "ZIK0ZJ"},
        {-5, 2, "00"},     {1, 40, "0000000001"},
    };
    for (const Case& c : cases) EXPECT_EQ(meganum(c.value, c.width), c.text) << c.value;
}

TEST(RipBuilders, ButtonStylesAreTheSixCompleteLines) {
    CallerOnLine caller(CallerOnLine::Form::kRip);
    const char* lines[] = {
        "!|1B460K020X160300080F080700020007000000", "!|1B0K0K020X160300080F080700020007000000",
        "!|1B0K0K03042Q000F080F080700020E07000000", "!|1B460K0201EQ030A070A020000020F02000000",
        "!|1B0K0K0201EQ030A070A020000020F02000000", "!|1B6Y0K0201EQ030A070A020000020F02000000",
    };
    for (int style = 1; style <= 6; ++style) {
        rip_button_style(caller.session, static_cast<ButtonStyle>(style));
        EXPECT_TRUE(bytes_equal(rip_line(lines[style - 1]), caller.take_sent())) << style;
    }
    // The casts make values just outside 1..6 that name no style; these must send nothing.
    rip_button_style(caller.session, static_cast<ButtonStyle>(0));
    rip_button_style(caller.session, static_cast<ButtonStyle>(7));
    EXPECT_EQ(caller.take_sent(), "");
}

TEST(RipBuilders, SoundsAndTheirRange) {
    CallerOnLine caller(CallerOnLine::Form::kRip);
    const char* names[] = {"REVPHASER", "PHASER", "BLIP", "MUSIC", "ALARM", "BEEP"};
    for (int n = 1; n <= 6; ++n) {
        rip_sound(caller.session, n);
        // The literal is split after \x1b because a hex escape takes in every hex digit that
        // follows it, so the zeros would become part of the escape.
        EXPECT_TRUE(bytes_equal(rip_line(std::string("!|1\x1b") + "0000$" + names[n - 1] + "$|#"),
                                caller.take_sent()));
    }
    rip_sound(caller.session, 0);
    rip_sound(caller.session, 7);
    rip_color(caller.session, 16);
    rip_color(caller.session, -1);
    EXPECT_EQ(caller.take_sent(), "");  // not even an empty line
}

TEST(RipBuilders, CommandLines) {
    CallerOnLine caller(CallerOnLine::Form::kRip);
    // The key travels as its character code in base 36: ' ' is 32, "0W", and 'S' is 83, "2B". The
    // last argument is the text after the second "<>" and need not match the key, as 'C' and '+'
    // show.
    rip_button(caller.session, 300, 30, "End Turn", ' ', ' ');
    rip_icon_button(caller.session, 300, 30, "TW03", "Settlers", 'S', 'S');
    rip_button(caller.session, 300, 60, "a|b\\c", 'C', '+');  // text goes unchanged
    rip_button(caller.session, 330, 180, "7", '7', '7');
    rip_icon(caller.session, 150, 100, "TW01");
    rip_color(caller.session, 0);
    rip_color(caller.session, 15);
    rip_text_xy(caller.session, 300, 0, "Post-Move Phase");
    rip_font_style(caller.session, 4, 2);
    rip_font_style(caller.session, 0, 1);
    rip_font_style(caller.session, 4, 1);
    rip_font_style(caller.session, 1, 2);
    rip_line_style(caller.session);
    rip_reset_windows(caller.session);
    rip_kill_mouse_fields(caller.session);
    rip_erase_window(caller.session);
    rip_text_window_gotoxy(caller.session, 1, 20);
    rip_rectangle(caller.session, 145, 98, 175, 120);
    std::string expected;
    // Listed in the order of the calls, as one comparison covers the whole stream and so also
    // catches stray bytes between commands. The rectangle's 145, 98, 175, 120 become 41, 2Q, 4V,
    // 3C.
    for (const char* line : {
             "!|1U8C0U00000W00<>End Turn<> |#",
             "!|1U8C0U00002B00TW03<>Settlers<>S|#",
             "!|1U8C1O00001V00<>a|b\\c<>+|#",
             "!|1U965000001J00<>7<>7|#",
             "!|1I462S00010TW01.ICN",
             "!|c00",
             "!|c0F",
             "!|@8C00Post-Move Phase|#",
             "!|Y04000200",
             "!|Y00000100",
             "!|Y04000100",
             "!|Y01000200",
             "!|=00000001",
             "!|*",
             "!|1K",
             "!|e",
             "!|g010K",
             "!|R412Q4V3C",
         })
        expected += rip_line(line);
    EXPECT_TRUE(bytes_equal(expected, caller.take_sent()));
}

TEST(RipBuilders, RipLinesInAnAnsiCallCarryTheLineEndColours) {
    // A RIP terminal has ANSI on as well: each line end travels in 7 on 0.
    CallerOnLine caller(CallerOnLine::Form::kRip);
    caller.session.call.ansi_mode = true;
    rip_kill_mouse_fields(caller.session);
    EXPECT_TRUE(bytes_equal(ansi_line("!|1K", 7, 0), caller.take_sent()));
}

TEST(AnsiHotkeyLabel, KeyInBracketsThenLabel) {
    CallerOnLine caller(CallerOnLine::Form::kAnsi);
    ansi_hotkey_label(caller.session, 45, 5, "C", "hange Builds");
    // An empty label still sends its colour change and line end.
    ansi_hotkey_label(caller.session, 50, 9, "8", "");
    std::string expected = at(45, 5) + sgr(15, 0) + "[C]" + sgr(10, 0) +
                           ansi_line("hange Builds", 10, 0) + at(50, 9) + sgr(15, 0) + "[8]" +
                           sgr(10, 0) + ansi_line("", 10, 0);
    EXPECT_TRUE(bytes_equal(expected, caller.take_sent()));
}

TEST(AnsiHotkeyLabel, PlainCallSendsOnlyTheText) {
    CallerOnLine caller(CallerOnLine::Form::kPlain);
    ansi_hotkey_label(caller.session, 45, 3, "SPC", "End Turn");
    EXPECT_TRUE(bytes_equal("[SPC]End Turn\r\n", caller.take_sent()));
}
