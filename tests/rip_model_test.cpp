// The compact line's model of a RIPscrip caller's picture (terminal/rip_model.h),
// piece by piece with a wait after each: what goes out for a picture that
// does not change, for a text that changes under the prompt area's bar, for a
// changed set of buttons, and for what the model does not follow. Each piece's
// output also leaves the same picture as the full line's (rip_screen_model.h).

#include <gtest/gtest.h>

#include "rip_screen_model.h"
#include "terminal/compact_line.h"
#include "test_support.h"

namespace {

const std::string kReset = "\r!|*\r\n";
const std::string kPromptBar = "!|=00000001|S0100\r\n!|B8200I29A\r\n";
const std::string kBody = "!|Y00000100\r\n!|c0E\r\n";

struct Piece {
    std::string full;  // the full line's bytes before a wait
    std::string sent;  // what the compact line sends for them
};

// Each piece through one compact line; the picture after each is the full line's.
void expect_pieces(const std::vector<Piece>& pieces) {
    CompactLine line;
    line.set_rip_terminal(true);
    line.set_rip_icon_sizes({{"TW01", 20, 18}, {"TWFL01", 5, 18}});
    RipScreen full, compact;
    for (size_t i = 0; i < pieces.size(); ++i) {
        std::string out;
        line.take(pieces[i].full, out);
        line.bring_up_to_date(out);
        EXPECT_TRUE(bytes_equal(pieces[i].sent, out)) << "piece " << i;
        full.feed(pieces[i].full);
        compact.feed(out);
        EXPECT_EQ(RipScreen::difference(full, compact), "") << "piece " << i;
    }
}

TEST(RipModel, APictureDrawnAgainSendsNothing) {
    const std::string square = "!|1I1O4G00010TW01.ICN\r\n!|1I2E4G00010TWFL01.ICN\r\n";
    const std::string label = kBody + "!|@0K5KMilitary:|#\r\n";
    // A lone CR before the frame changes nothing while the picture is followed.
    const std::string frame = "\r!|=00000001\r\n!|c0F\r\n!|R412Q4V3C\r\n";
    expect_pieces({
        {kReset + square + label + frame, "\r!|*\r\n" + square +
                                              "!|c0E|Y00000100|@0K5KMilitary:|#\r\n" +
                                              "!|c0F|=00000001|R412Q4V3C\r\n"},
        {square + label + frame, ""},
    });
}

TEST(RipModel, ATextChangedUnderTheBarIsBarredAndDrawnAlone) {
    const std::string panel = kBody + "!|@AU5UATK 2D6      |#\r\n!|@AU64DEF 1D6      |#\r\n";
    expect_pieces({
        {kReset + kPromptBar + panel + "!|@AU6EMOV 2      |#\r\n",
         "\r!|*\r\n!|S0100|B8200I29A\r\n!|c0E|Y00000100|@AU5UATK 2D6      |#\r\n"
         "!|@AU64DEF 1D6      |#\r\n!|@AU6EMOV 2      |#\r\n"},
        // Only "MOV 2" gives way: a bar over it (the fill is in force) and "MOV 1".
        {kPromptBar + panel + "!|@AU6EMOV 1      |#\r\n",
         "!|BAU6ED96L\r\n!|@AU6EMOV 1      |#\r\n"},
    });
}

TEST(RipModel, WhatLiesOverADrawingDrawnAgainIsDrawnAgain) {
    // "ABCD" over "P", "Z" over the D; then "Q" in place of "P": the bar over
    // the P takes the A, drawing "ABCD" again covers the Z's left side, so the
    // Z goes again too.
    const std::string ground = "!|S0100|B00001010\r\n";
    const std::string over = "!|@0000ABCD|#\r\n!|@0O00Z|#\r\n!|@000KAp|#\r\n";
    expect_pieces({
        {kReset + ground + kBody + "!|@0000P|#\r\n" + over,
         "\r!|*\r\n" + ground + "!|c0E|Y00000100|@0000P|#\r\n" + over},
        {ground + "!|@0000Q|#\r\n" + over,
         "!|B00000707\r\n!|@0000Q|#\r\n!|@0000ABCD|#\r\n!|@0O00Z|#\r\n"},
    });
}

TEST(RipModel, MouseFieldsAreMadeAgainOnlyWhenTheButtonsChange) {
    const std::string style = "!|1B460K020X160300080F080700020007000000\r\n";
    const std::string end_turn = "!|1U8C0U00000W00<>End Turn<> |#\r\n";
    const std::string builds = "!|1U8C1O00001V00<>Change Builds<>C|#\r\n";
    const std::string menu =
        kPromptBar + "!|1K\r\n" + kBody + "!|@8C00Post-Move Phase|#\r\n" + style + end_turn;
    expect_pieces({
        {kReset + menu + builds,
         "\r!|*\r\n!|S0100|B8200I29A\r\n!|1K\r\n!|c0E|Y00000100|@8C00Post-Move Phase|#\r\n"
         "!|1B460K020X160300080F080700020007000000|1U8C0U00000W00<>End Turn<> |#\r\n" +
             builds},
        {menu + builds, ""},
        // "Change Builds" goes: its place is barred, and the fields are made
        // anew with the one button left.
        {menu, "!|1K\r\n!|B861ICN2D\r\n" + end_turn},
    });
}

TEST(RipModel, WhatTheModelDoesNotFollowGoesOutAsItCame) {
    const std::string q = kBody + "!|@0000Q|#\r\n";
    const std::string sound =
        "!|1\x1b"
        "0000$MUSIC$|#\r\n";
    expect_pieces({
        // A sound goes out in its place; what was held goes before it.
        {kReset + q + sound + "!|@0010R|#\r\n",
         "\r!|*\r\n!|c0E|Y00000100|@0000Q|#\r\n" + sound + "!|@0010R|#\r\n"},
        // Text shows in the text window (it may scroll the picture): from it
        // on, every line goes out as it came...
        {"!|@0020S|#\r\nHello\r\n" + q, "!|@0020S|#\r\nHello\r\n" + q},
        // ...as after a command the model does not read, or an icon it does
        // not know, until a reset.
        {"!|L00001010\r\n!|1I0000000010XX99.ICN\r\n" + q,
         "!|L00001010\r\n!|1I0000000010XX99.ICN\r\n" + q},
        {kReset + q, "\r!|*\r\n!|c0E|Y00000100|@0000Q|#\r\n"},
        // A command line cut by a wait goes out as far as it came, after the
        // drawing state held for it.
        {"!|c0F\r\n!|@0000Q", "!|c0F\r\n!|@0000Q"},
        {"|#\r\n" + q, "|#\r\n" + q},
    });
}

}  // namespace
