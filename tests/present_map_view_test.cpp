/*
 * Checks the exact bytes the map window sends to a caller, in the RIP form and in the ANSI form.
 * Each test puts squares into the fixture's world, draws one square or the whole seven by seven
 * window, and compares what take_sent returns with a string built by hand. The MapWindowCache is
 * carried from one draw to the next and holds back what the caller already has on screen, so a
 * test that expects full output empties it first. The closing tests cover the frame, the prompt
 * area and a caller with neither form.
 */
#include <gtest/gtest.h>

#include "present/map_view.h"
#include "present/rip.h"
#include "present_fixture.h"

namespace {

// The RIP icon line for a window square's picture or flag.
std::string icon_at(int pixel_x, int pixel_y, const std::string& name) {
    // Coordinates go out as two base-36 digits each: 150 is 4 * 36 + 6, so "46", and 100 is 2 * 36
    // + 28, so "2S".
    return rip_line("!|1I" + meganum(pixel_x, 2) + meganum(pixel_y, 2) + "00010" + name + ".ICN");
}

// The expected bytes of a whole window, square by square in drawing order.
template <typename Square>
std::string each_square(Square square) {
    std::string out;
    // Rows run from top to bottom and squares from left to right within a row. The comparison is
    // byte by byte, so this order must stay the order in which draw_map_window sends its squares.
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) out += square(dx, dy);
    return out;
}

}  // namespace

// Each square is drawn as its own centre, so all four land at row 10, column 20. The text still
// goes out each time because it differs from the one before. Its last character is the owner: 0
// gives '0', 3 gives 'C', 1 gives 'A' and 10 gives 'J'. The first two show the unit if there is
// one, else the population step or the terrain: 120 people give "T3", 5 give "T1".
TEST(MapView, WorkedSquaresInAnsi) {
    CallerOnLine caller(CallerOnLine::Form::kAnsi);
    caller.window = MapWindowCache{};
    caller.put(5, 5, '~', '-', 0);
    caller.put(6, 6, '.', '-', 3, 120);
    caller.put(7, 7, '~', 'D', 1);
    caller.put(8, 8, '.', '-', 10, 5);
    draw_map_square(caller.form(), caller.session, caller.world, caller.window, 5, 5, 5, 5);
    draw_map_square(caller.form(), caller.session, caller.world, caller.window, 6, 6, 6, 6);
    draw_map_square(caller.form(), caller.session, caller.world, caller.window, 7, 7, 7, 7);
    draw_map_square(caller.form(), caller.session, caller.world, caller.window, 8, 8, 8, 8);
    EXPECT_TRUE(
        bytes_equal("\x1b[0;37;44m\x1b[10;20H~~0"
                    "\x1b[0;30;47m\x1b[10;20HT3C"
                    "\x1b[0;1;33;44m\x1b[10;20HDKA"
                    "\x1b[0;30;47m\x1b[10;20HT1J",
                    caller.take_sent()));
}

// The centre picture is at (150, 100), "46" and "2S" in base 36, and its flag 20 pixels to the
// right, at 170 or "4Q". The Drake over water has a picture of its own, TW30.
TEST(MapView, WorkedSquaresInRip) {
    CallerOnLine caller(CallerOnLine::Form::kRip);
    caller.window = MapWindowCache{};
    caller.put(6, 6, '.', '-', 3, 120);
    caller.put(7, 7, '~', 'D', 1);
    draw_map_square(caller.form(), caller.session, caller.world, caller.window, 6, 6, 6, 6);
    draw_map_square(caller.form(), caller.session, caller.world, caller.window, 7, 7, 7, 7);
    // One row above the centre is 20 * (-1 + 5) = 80, "28" in base 36. This place in the window
    // has not been drawn yet, so both its picture and its flag are sent.
    draw_map_square(caller.form(), caller.session, caller.world, caller.window, 7, 6, 7,
                    7);  // up: unowned open land at (150, 80)
    EXPECT_TRUE(
        bytes_equal(rip_line("!|1I462S00010TW18.ICN") + rip_line("!|1I4Q2S00010TWFL03.ICN") +
                        rip_line("!|1I462S00010TW30.ICN") + rip_line("!|1I4Q2S00010TWFL01.ICN") +
                        rip_line("!|1I462800010TW01.ICN") + rip_line("!|1I4Q2800010TWFL12.ICN"),
                    caller.take_sent()));
}

// The first draw sends 49 pictures and 49 flags. The second finds them all in the cache and sends
// not one byte; an emptied cache brings the whole window back.
TEST(MapView, SecondDrawWithTheSameCentreSendsNoPictureUntilTheCachesAreReset) {
    CallerOnLine caller(CallerOnLine::Form::kRip);
    caller.window = MapWindowCache{};
    std::string all = each_square([](int dx, int dy) {
        return icon_at(30 * (dx + 5), 20 * (dy + 5), "TW01") +
               icon_at(30 * (dx + 5) + 20, 20 * (dy + 5), "TWFL12");
    });
    draw_map_window(caller.form(), caller.session, caller.world, caller.window, 20, 20);
    EXPECT_TRUE(bytes_equal(all, caller.take_sent()));
    draw_map_window(caller.form(), caller.session, caller.world, caller.window, 20, 20);
    EXPECT_EQ(caller.take_sent(), "");
    caller.window = MapWindowCache{};
    draw_map_window(caller.form(), caller.session, caller.world, caller.window, 20, 20);
    EXPECT_TRUE(bytes_equal(all, caller.take_sent()));
}

// In ANSI the cache holds back the cursor move and the text, but not the colour. A repeated draw
// therefore still sends 49 colour sequences, one for each square.
TEST(MapView, AnsiSecondDrawSetsTheColoursButWritesNoText) {
    CallerOnLine caller(CallerOnLine::Form::kAnsi);
    caller.window = MapWindowCache{};
    const std::string land = "\x1b[0;37;42m";
    draw_map_window(caller.form(), caller.session, caller.world, caller.window, 20, 20);
    EXPECT_TRUE(bytes_equal(
        each_square([&](int dx, int dy) { return land + at(4 * (dx + 5), 2 * (dy + 5)) + "..0"; }),
        caller.take_sent()));
    draw_map_window(caller.form(), caller.session, caller.world, caller.window, 20, 20);
    EXPECT_TRUE(bytes_equal(each_square([&](int, int) { return land; }), caller.take_sent()));
}

// The two draws centre on opposite corners of the map, (1, 1) and (50, 50), so that squares past
// each of its four edges come into the window.
TEST(MapView, WindowAtTheCornerShowsTheOutsideSquares) {
    CallerOnLine caller(CallerOnLine::Form::kAnsi);
    caller.window = MapWindowCache{};
    draw_map_window(caller.form(), caller.session, caller.world, caller.window, 1, 1);
    EXPECT_TRUE(bytes_equal(each_square([](int dx, int dy) {
                                // With the centre at column 1, dx = -1 would be column 0, which is
                                // off the map; rows go the same way.
                                bool outside = dx < 0 || dy < 0;
                                return std::string(outside ? "\x1b[0;30;43m" : "\x1b[0;37;42m") +
                                       at(4 * (dx + 5), 2 * (dy + 5)) + (outside ? "***" : "..0");
                            }),
                            caller.take_sent()));

    // form() chooses the widgets from the call record each time it is called, so changing these
    // two flags is enough to turn the same caller into a RIP caller.
    caller.session.call.rip_mode = true;
    caller.session.call.ansi_mode = false;
    caller.window = MapWindowCache{};
    draw_map_window(caller.form(), caller.session, caller.world, caller.window, 50, 50);
    EXPECT_TRUE(bytes_equal(each_square([](int dx, int dy) {
                                // Column 50 and row 50 are the last, so here it is the positive
                                // offsets that fall outside. Outside squares also get a flag, the
                                // one used for unowned land.
                                bool outside = dx > 0 || dy > 0;
                                return icon_at(30 * (dx + 5), 20 * (dy + 5),
                                               outside ? "TW12" : "TW01") +
                                       icon_at(30 * (dx + 5) + 20, 20 * (dy + 5), "TWFL12");
                            }),
                            caller.take_sent()));
}

TEST(MapView, DrakeFlyingOntoWaterWithTheWindowFollowing) {
    // Land everywhere but the water square east of the Drake.
    auto fly_east = [](CallerOnLine& caller) {
        // Square (10, 10) becomes plain unowned land again and the Drake stands on (11, 10). Both
        // squares must change before the second draw, which reads the world as it is then.
        caller.put(10, 10, '.', '-', 0);
        caller.put(11, 10, '~', 'D', 1);
    };

    {
        CallerOnLine caller(CallerOnLine::Form::kRip);
        caller.put(10, 10, '.', 'D', 1);
        caller.put(11, 10, '~', '-', 0);
        caller.window = MapWindowCache{};
        draw_map_window(caller.form(), caller.session, caller.world, caller.window, 10, 10);
        // Drops the bytes of the first window. That draw is only there to fill the cache, so that
        // the next one shows nothing but the differences.
        caller.take_sent();
        fly_east(caller);
        // The centre moves with the Drake, so each place in the window now shows the square one
        // column further east. Only two places get another picture: the centre, and the one east
        // of it, which showed the water at (11, 10) and now shows land at (12, 10).
        draw_map_window(caller.form(), caller.session, caller.world, caller.window, 11, 10);
        // The centre picture changes to the Drake over water; east of it the
        // water gives way to land. Flags stay as they were.
        EXPECT_TRUE(
            bytes_equal(icon_at(150, 100, "TW30") + icon_at(180, 100, "TW01"), caller.take_sent()));
    }
    {
        CallerOnLine caller(CallerOnLine::Form::kAnsi);
        caller.put(10, 10, '.', 'D', 1);
        caller.put(11, 10, '~', '-', 0);
        caller.window = MapWindowCache{};
        draw_map_window(caller.form(), caller.session, caller.world, caller.window, 10, 10);
        caller.take_sent();
        fly_east(caller);
        draw_map_window(caller.form(), caller.session, caller.world, caller.window, 11, 10);
        // "DKA" is unchanged, so the centre keeps its green background.
        EXPECT_TRUE(bytes_equal(each_square([](int dx, int dy) {
                                    // The colour for the Drake over water is sent, but no text
                                    // follows it to be drawn in that colour.
                                    if (dx == 0 && dy == 0) return std::string("\x1b[0;1;33;44m");
                                    std::string land = "\x1b[0;37;42m";
                                    // "~~0" gives way to "..0", so this is the one place where a
                                    // cursor move and text are sent: column 4 * (1 + 5) = 24, row
                                    // 10.
                                    if (dx == 1 && dy == 0) return land + at(24, 10) + "..0";
                                    return land;
                                }),
                                caller.take_sent()));
    }
}

// The cases stand on both sides of each step: 1, 50, 100, 250, 500 and 1000 are the lowest
// populations of TW16 to TW21. Zero and a negative count show as open land, and 32767 still gets
// the top picture.
TEST(MapView, PopulationThresholdsPickTheNeighbouringPictures) {
    struct Case {
        int population;
        const char* picture;
        const char* code;
    } cases[] = {
        {0, "TW01", ".."},     {1, "TW16", "T1"},   {49, "TW16", "T1"},  {50, "TW17", "T2"},
        {99, "TW17", "T2"},    {100, "TW18", "T3"}, {249, "TW18", "T3"}, {250, "TW19", "T4"},
        {499, "TW19", "T4"},   {500, "TW20", "T5"}, {999, "TW20", "T5"}, {1000, "TW21", "T6"},
        {32767, "TW21", "T6"}, {-4, "TW01", ".."},
    };
    CallerOnLine caller(CallerOnLine::Form::kRip);
    for (const Case& c : cases) {
        caller.put(5, 5, '.', '-', 2, c.population);
        caller.session.call.rip_mode = true;
        caller.session.call.ansi_mode = false;
        // Neighbouring cases can share a picture, as 1 and 49 share TW16. Without an empty cache
        // the second of them would send nothing and the comparison would fail.
        caller.window = MapWindowCache{};
        draw_map_square(caller.form(), caller.session, caller.world, caller.window, 5, 5, 5, 5);
        EXPECT_TRUE(bytes_equal(icon_at(150, 100, c.picture) + icon_at(170, 100, "TWFL02"),
                                caller.take_sent()))
            << c.population;
        caller.session.call.rip_mode = false;
        caller.session.call.ansi_mode = true;
        caller.window = MapWindowCache{};
        draw_map_square(caller.form(), caller.session, caller.world, caller.window, 5, 5, 5, 5);
        // Any population above zero turns the square black on white. At zero or below it keeps the
        // colours of open land, though the owner's letter is still shown.
        std::string colour = c.population > 0 ? "\x1b[0;30;47m" : "\x1b[0;37;42m";
        EXPECT_TRUE(bytes_equal(colour + at(20, 10) + c.code + "B", caller.take_sent()))
            << c.population;
    }
}

TEST(MapView, EveryUnitAndTerrainIncludingCodesOutsideTheTables) {
    struct Case {
        char terrain, unit;
        int owner;
        const char* picture;
        const char* flag;
        const char* colour;
        const char* text;
    } cases[] = {
        {'.', 'S', 1, "TW03", "TWFL01", "\x1b[0;1;37;42m", "SEA"},
        {'.', 'i', 2, "TW02", "TWFL02", "\x1b[0;1;37;42m", "INB"},
        {'.', 'c', 3, "TW04", "TWFL03", "\x1b[0;1;37;42m", "CVC"},
        {'.', 'k', 4, "TW05", "TWFL04", "\x1b[0;1;37;42m", "KND"},
        {'.', 'P', 5, "TW05", "TWFL05", "\x1b[0;1;37;42m", "PLE"},
        {'.', 'e', 6, "TW06", "TWFL06", "\x1b[0;1;37;42m", "SGF"},
        {'.', 't', 7, "TW07", "TWFL07", "\x1b[0;1;37;42m", "CTG"},
        {'.', 'a', 8, "TW08", "TWFL08", "\x1b[0;1;37;42m", "ARH"},
        {'~', 'b', 9, "TW09", "TWFL09", "\x1b[0;1;37;42m", "BAI"},
        {'.', 'f', 10, "TW10", "TWFL10", "\x1b[0;1;37;42m", "GKJ"},
        {'~', 'T', 1, "TW13", "TWFL01", "\x1b[0;1;37;44m", "TRA"},
        {'~', 'h', 1, "TW14", "TWFL01", "\x1b[0;1;37;44m", "SHA"},
        {'.', 'g', 1, "TW15", "TWFL01", "\x1b[0;1;37;44m", "GAA"},
        {'.', 'w', 1, "TW24", "TWFL01", "\x1b[0;1;33;42m", "WFA"},
        {'~', 'W', 1, "TW24", "TWFL01", "\x1b[0;1;33;42m", "DWA"},
        {'.', 'o', 1, "TW25", "TWFL01", "\x1b[0;1;33;42m", "OGA"},
        {'.', 'O', 1, "TW26", "TWFL01", "\x1b[0;1;33;42m", "GTA"},
        {'.', 'G', 1, "TW27", "TWFL01", "\x1b[0;1;33;42m", "GRA"},
        {'~', 'G', 1, "TW29", "TWFL01", "\x1b[0;1;33;44m", "GRA"},
        {'K', 'Y', 1, "TW27", "TWFL01", "\x1b[0;1;33;42m", "WYA"},
        {'~', 'Y', 1, "TW29", "TWFL01", "\x1b[0;1;33;44m", "WYA"},
        {'#', 'D', 1, "TW28", "TWFL01", "\x1b[0;1;33;42m", "DKA"},
        {'K', '-', 4, "TW23", "TWFL04", "\x1b[0;30;47m", "KPD"},
        {'M', '-', 4, "TW22", "TWFL04", "\x1b[0;30;47m", "MLD"},
        {'#', '-', 0, "TW12", "TWFL12", "\x1b[0;37;43m", "##0"},
        // Codes the tables do not hold, and owners that are no slot.
        {'?', '-', 2, "TW01", "TWFL02", "\x1b[0;37;42m", "RUB"},
        {'X', '-', 0, "TW12", "TWFL12", "\x1b[0;37;43m", "XX0"},
        {'-', '-', 0, "TW12", "TWFL12", "\x1b[0;37;43m", "--0"},
        {'\xff', '-', 200, "TW12", "TWFL12", "\x1b[0;37;43m", "##0"},
        {'\x1b', '-', 11, "TW12", "TWFL12", "\x1b[0;37;43m", "##0"},
        {'~', '\x80', 255, "TW11", "TWFL12", "\x1b[0;1;37;42m", "??0"},
        {'.', 'z', 3, "TW01", "TWFL03", "\x1b[0;1;37;42m", "??C"},
    };
    CallerOnLine caller(CallerOnLine::Form::kRip);
    for (const Case& c : cases) {
        // The same square is used for every case, so put must set terrain, unit and owner afresh
        // each time.
        caller.put(30, 30, c.terrain, c.unit, c.owner);
        caller.session.call.rip_mode = true;
        caller.session.call.ansi_mode = false;
        caller.window = MapWindowCache{};
        draw_map_square(caller.form(), caller.session, caller.world, caller.window, 30, 30, 30, 30);
        EXPECT_TRUE(bytes_equal(icon_at(150, 100, c.picture) + icon_at(170, 100, c.flag),
                                caller.take_sent()))
            << c.text;
        caller.session.call.rip_mode = false;
        caller.session.call.ansi_mode = true;
        caller.window = MapWindowCache{};
        draw_map_square(caller.form(), caller.session, caller.world, caller.window, 30, 30, 30, 30);
        EXPECT_TRUE(bytes_equal(c.colour + at(20, 10) + c.text, caller.take_sent())) << c.text;
    }
}

// The window reaches three squares from its centre. Column 14 is four to the right of 10 and row 6
// is four above it, so both calls return without sending anything.
TEST(MapView, SquaresBeyondTheWindowAreNotDrawn) {
    CallerOnLine caller(CallerOnLine::Form::kRip);
    caller.window = MapWindowCache{};
    draw_map_square(caller.form(), caller.session, caller.world, caller.window, 14, 10, 10, 10);
    draw_map_square(caller.form(), caller.session, caller.world, caller.window, 10, 6, 10, 10);
    EXPECT_EQ(caller.take_sent(), "");
}

// The frame's rectangle runs from (145, 98) to (175, 120), which is the one rip_aim_cursor(0, 0)
// gives, around the centre square. The bar that clears the prompt area starts at x = 290, to the
// right of the window's last column.
TEST(MapView, FrameAndPromptAreaInRip) {
    CallerOnLine caller(CallerOnLine::Form::kRip);
    draw_map_frame(caller.form(), caller.session);
    clear_prompt_area(caller.form(), caller.session);
    EXPECT_TRUE(bytes_equal(std::string("\r") + rip_line("!|=00000001") + rip_line("!|c0F") +
                                rip_line("!|R412Q4V3C") + rip_line("!|=00000001|S0100") +
                                rip_line("!|B8200I29A"),
                            caller.take_sent()));
}

// The dashes go above and below the centre square, at rows 9 and 11, since its text is on row 10.
TEST(MapView, FrameAndPromptAreaInAnsi) {
    CallerOnLine caller(CallerOnLine::Form::kAnsi);
    draw_map_frame(caller.form(), caller.session);
    std::string frame = "\x1b[0;1;34;40m\x1b[9;20H---\x1b[11;20H---";
    EXPECT_TRUE(bytes_equal(frame, caller.take_sent()));
    clear_prompt_area(caller.form(), caller.session);
    std::string clear = sgr(7, 0);
    // Each of the eleven rows is erased from column 45 to its end. The window's last text starts
    // at column 4 * (3 + 5) = 32, so the map is not touched.
    for (int row = 1; row <= 11; ++row) clear += at(45, row) + ansi_line("\x1b[K", 7, 0);
    EXPECT_TRUE(bytes_equal(clear, caller.take_sent()));
}

// Looks at the door's own copy of the screen instead of the bytes sent, since clearing has to have
// the same effect there.
TEST(MapView, ClearingThePromptAreaLeavesTheMapAndThePanelOnTheLocalScreen) {
    CallerOnLine caller(CallerOnLine::Form::kAnsi);
    for (int row = 1; row <= 16; ++row) {
        door_gotoxy(caller.session, 1, row);
        door_write(caller.session, std::string(79, 'x'));
    }
    clear_prompt_area(caller.form(), caller.session);
    for (int row = 1; row <= 16; ++row) {
        auto text = caller.session.screen.row_text(row);
        std::string line(text.begin(), text.end());
        // A row is 80 cells and 79 were filled. In rows 1 to 11 columns 1 to 44 keep their text
        // and the other 36 cells are blank; rows 12 to 16 are as they were written.
        std::string expected =
            row <= 11 ? std::string(44, 'x') + std::string(36, ' ') : std::string(79, 'x') + " ";
        EXPECT_EQ(line, expected) << row;
    }
}

// A caller with neither RIP nor ANSI still gets a set of widgets from form(), so the drawing code
// can call them without asking first; they send nothing.
TEST(MapView, NothingIsSentWithoutAForm) {
    CallerOnLine caller(CallerOnLine::Form::kPlain);
    caller.window = MapWindowCache{};
    draw_map_window(caller.form(), caller.session, caller.world, caller.window, 1, 1);
    draw_map_frame(caller.form(), caller.session);
    clear_prompt_area(caller.form(), caller.session);
    EXPECT_EQ(caller.take_sent(), "");
}
