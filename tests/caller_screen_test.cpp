// What the caller's terminal shows through whole turns on the real main line:
// the RIPscrip text cursor by a model of RIPterm's, and the ANSI screen by the
// door's own ANSI interpreter turning the caller's bytes into cells.

#include <gtest/gtest.h>

#include "rip_text_cursor.h"
#include "whole_visit.h"

namespace {

// The bytes of the visit's turn: from the turn's reset to the main menu after it.
std::string turn_bytes(const std::string& sent) {
    size_t start = sent.find("!|*", sent.find("MENU"));
    size_t end = sent.find("MENU", start);
    return start == std::string::npos ? "" : sent.substr(start, end - start);
}

}  // namespace

TEST(CallerScreen, RipTextCursorModel) {
    struct Case {
        const char* bytes;
        int row;
        const char* shown;
    };
    const Case cases[] = {
        {"!|c0F\r\n!|R412Q4V3C\r\n", 0, ""},             // command lines swallow their line ends
        {"!|c0F\x1b[0;37;40m\r\n\x1b[0;37;40m", 0, ""},  // the colour framing moves nothing
        {"!|c0F\r\n\r\n!|c00\r\n", 1, ""},               // an empty line moves down a row
        {"!|c0F\r\n\r!|c00\r\n", 0, ""},                 // a lone CR does not
        {"ab!|c0F\r\n", 1, "ab!|c0F"},                   // mid-line "!|" is text
        {"\r\n\r\n!|*\r\n", 0, ""},                      // the reset puts the cursor home
    };
    for (const Case& c : cases) {
        RipTextCursor cursor;
        cursor.feed(c.bytes);
        EXPECT_EQ(cursor.row, c.row) << visible(c.bytes);
        EXPECT_EQ(cursor.shown_text, c.shown) << visible(c.bytes);
    }
}

// A hundred orders in one turn (Settlers asked to build and cancelled, an
// aim moved to and fro) leave RIPterm's text cursor where the turn's reset
// put it: nothing scrolls the picture, and nothing shows as text.
TEST(CallerScreen, RipTextCursorStaysPutThroughALongTurn) {
    WholeVisit visit(Screen::kRip);
    wynn();
    put(10, 10, '.', 'S', 1);
    put(20, 10, '.', 'a', 1);
    visit.save_world();
    visit.then("MENU", "G");
    for (int i = 0; i < 100; ++i) {
        visit.then("<>Build<>B|#", "B");
        visit.then("<>Cancel<>C|#", "C");
    }
    visit.then("<>Build<>B|#", "B");
    visit.then("<>Keep<>K|#", "K");
    visit.then("<>Fire<>F|#", "F");
    for (int i = 0; i < 50; ++i) {
        visit.then("<>6<>6|#", "6");
        visit.then("<>4<>4|#", "4");
    }
    visit.then("<>Cancel<>C|#", "C");
    visit.then("<>OK<>#|#", "#");
    visit.then("<>End Turn<> |#", " ");
    visit.then("MENU", "L");
    std::string turn = turn_bytes(visit.play());
    ASSERT_NE(turn.find("!|@8C0UCancelled!|#"), std::string::npos);

    RipTextCursor cursor;
    cursor.feed(turn);
    EXPECT_EQ(cursor.lowest_row, 0);
    EXPECT_EQ(cursor.shown_text, "");
    EXPECT_EQ(visit.saved().map[9][9].terrain, 'K');
}
