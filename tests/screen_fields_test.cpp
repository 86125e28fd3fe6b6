// The fields of the screens and pages: the day's turns in words, filled in
// without moving a framed line's right edge.

#include <gtest/gtest.h>

#include "door/call/screen_fields.h"
#include "test_support.h"

TEST(ScreenFields, TheDaysTurnsInWordsKeepTheLineWidth) {
    struct Case {
        std::string line;
        int turns;
        std::string filled;
    };
    const std::string frame = "\xba      \x1b[0;1;36;40m";
    for (const Case& c : std::vector<Case>{
             {"no field here: three turns", 1, "no field here: three turns"},
             {"Every lord has @TURNS@ each day.", 3, "Every lord has three turns each day."},
             {"Every lord has @TURNS@ each day.", 1, "Every lord has one turn each day."},
             // A framed line: the blanks before the edge give or take the difference.
             {frame + "squares, @TURNS@ a day          \x1b[0;1;34;40m\xba", 3,
              frame + "squares, three turns a day      \x1b[0;1;34;40m\xba"},
             {frame + "squares, @TURNS@ a day          \x1b[0;1;34;40m\xba", 1,
              frame + "squares, one turn a day         \x1b[0;1;34;40m\xba"},
             // One blank always stays; a single blank is no run.
             {"@TURNS@ a day  |", 7, "seven turns a day |"},
             {"@TURNS@ and @TURNS@    |", 9, "nine turns and nine turns |"},
             {"@TURNS@", 12, "12 turns"},
             {"@TURNS", 3, "@TURNS"},
         }) {
        EXPECT_TRUE(bytes_equal(c.filled, fill_screen_fields(c.line, c.turns)))
            << c.line << " with " << c.turns;
    }
}
