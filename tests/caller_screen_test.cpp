// What the caller's terminal shows through whole turns on the real main line:
// the RIPscrip text cursor by a model of RIPterm's, and the ANSI screen by the
// door's own ANSI interpreter turning the caller's bytes into cells.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "caller_screen_model.h"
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
    wynn(visit);
    visit.put(10, 10, '.', 'S', 1);
    visit.put(20, 10, '.', 'a', 1);
    visit.save_world();
    visit.then("MENU", "G");
    for (int i = 0; i < 100; ++i) {
        visit.then("<>Build<>B|#", "B");
        visit.then("<>Cancel<>C|#", "C");
    }
    visit.then("<>Build<>B|#", "B");
    visit.then("<>Keep<>K|#", "K");
    visit.then("<>Fire<>F|#", "F");
    // The aim menu is drawn once; each step moves only the cursor.
    visit.then("<>6<>6|#", "6");
    for (int i = 0; i < 50; ++i) {
        visit.then(rip_aim_cursor(1, 0), "4");
        visit.then(rip_aim_cursor(0, 0), i < 49 ? "6" : "C");
    }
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

namespace {

// Everything the caller had received when `shown` had come for the n-th time
// in the turn, with the rest of its line: what the caller looks at then.
std::string seen_at(const std::string& sent, const std::string& shown, int n = 1) {
    size_t at = sent.find("MENU");
    for (int i = 0; i < n && at != std::string::npos; ++i) at = sent.find(shown, at + 1);
    if (at == std::string::npos) {
        ADD_FAILURE() << "never shown: " << visible(shown);
        return sent;
    }
    size_t line_end = sent.find("\r\n", at);
    return sent.substr(0, line_end == std::string::npos ? std::string::npos : line_end + 2);
}

// A visit of Wynn's in the given form, with `world` set up after Wynn's own
// slot, playing `script` (what is shown in ANSI and in RIP, and the keys).
struct Step {
    const char* ansi;
    const char* rip;
    const char* keys;
};

std::string play_turn(Screen form, const std::vector<Step>& script,
                      const std::function<void(TestWorld&, PlayerSlot&)>& world,
                      GameState* saved = nullptr) {
    WholeVisit visit(form);
    world(visit, wynn(visit));
    visit.save_world();
    visit.then("MENU", "G");
    for (const Step& step : script)
        visit.then(form == Screen::kRip ? step.rip : step.ansi, step.keys);
    visit.then("MENU", "L");
    std::string sent = visit.play();
    if (saved != nullptr) *saved = visit.saved();
    return sent;
}

const Step kEndTurn = {"rkyn Spells", "<>Use Arkyn<>M|#", " "};

}  // namespace

// The unit on the centre square is used up or disbanded: from then on, through
// the develop dialog of a new settlement and the end-of-turn menu, the centre
// square shows what is there now, and the ANSI square panel no longer
// describes the unit.
TEST(CallerScreen, CentreSquareShowsWhatTheUnitLeft) {
    struct Case {
        const char* name;
        std::vector<Step> script;
        std::vector<Step> moments;  // when the caller looks
        const char* ansi_square;
        const char* rip_picture;
        const char* rip_flag;
    };
    const Step develop = {"ciences", "<>Units<>U|#", "U"};
    const std::vector<Case> cases = {
        {"a settlement founded",
         {{"kip Unit", "<>Skip Unit<>S|#", "B"},
          {"ancel", "<>Cancel<>C|#", "S"},
          develop,
          {"Infantry", "<>Infantry<>I|#", "I"},
          kEndTurn},
         {develop, kEndTurn},
         "T2A",
         "TW17",
         "TWFL01"},
        {"a keep built",
         {{"kip Unit", "<>Skip Unit<>S|#", "B"}, {"ancel", "<>Cancel<>C|#", "K"}, kEndTurn},
         {kEndTurn},
         "KPA",
         "TW23",
         "TWFL01"},
        {"Settlers disbanded",
         {{"kip Unit", "<>Skip Unit<>S|#", "D"}, {"Really", "<>No<>N|#", "Y"}, kEndTurn},
         {kEndTurn},
         "..0",
         "TW01",
         "TWFL12"},
    };
    auto world = [](TestWorld& visit, PlayerSlot&) { visit.put(20, 20, '.', 'S', 1); };
    for (const Case& c : cases) {
        for (Screen form : {Screen::kAnsi, Screen::kRip}) {
            SCOPED_TRACE(std::string(c.name) + (form == Screen::kRip ? " in RIP" : " in ANSI"));
            std::string sent = play_turn(form, c.script, world);
            for (const Step& moment : c.moments) {
                SCOPED_TRACE(moment.ansi);
                if (form == Screen::kAnsi) {
                    AnsiCallerScreen screen(seen_at(sent, moment.ansi));
                    EXPECT_EQ(screen.text(10, 20, 22), c.ansi_square);
                    for (int row = 14; row <= 18; ++row) EXPECT_TRUE(screen.blank(row, 45)) << row;
                } else {
                    RipPicture picture;
                    picture.feed(seen_at(sent, moment.rip));
                    EXPECT_EQ(picture.icon_at(150, 100), c.rip_picture);
                    EXPECT_EQ(picture.icon_at(170, 100), c.rip_flag);
                }
            }
        }
    }
}

// A Guardian spell spends from the pool and puts Infantry into Wynn's empty
// settlement beside the last unit: while its result is shown, the rank panel
// shows the pool that is saved, with no digit of the old one left over, and
// the map window shows the new Infantry.
TEST(CallerScreen, PanelAndMapShowWhatASpellDid) {
    const std::vector<Step> script = {{"kip Unit", "<>Skip Unit<>S|#", "S"},
                                      {"rkyn Spells", "<>Use Arkyn<>M|#", "M"},
                                      {"uardian", "<>Guardian<>G|#", "G"},
                                      {"Press a key", "<>OK<>+|#", " "},
                                      kEndTurn};
    auto world = [](TestWorld& visit, PlayerSlot& wynn) {
        wynn.arcane = 20;
        wynn.arcane_pool = 1050;
        visit.put(10, 10, '.', 'i', 1);
        visit.put(11, 10, '.', '-', 1, 30);
    };
    for (Screen form : {Screen::kAnsi, Screen::kRip}) {
        SCOPED_TRACE(form == Screen::kRip ? "RIP" : "ANSI");
        GameState saved;
        std::string sent = play_turn(form, script, world, &saved);
        std::string pool = std::to_string(saved.players[0].arcane_pool);
        ASSERT_EQ(pool.size(), 3u);  // one digit fewer than before the spell
        ASSERT_EQ(saved.map[10][9].unit, 'i');
        if (form == Screen::kAnsi) {
            AnsiCallerScreen screen(seen_at(sent, "Press a key"));
            EXPECT_EQ(screen.text(21, 8, 30), "Arkyn Pool:" + pool + std::string(9, ' '));
            EXPECT_EQ(screen.text(10, 24, 26), "INA");
        } else {
            RipPicture picture;
            picture.feed(seen_at(sent, "<>OK<>+|#"));
            EXPECT_EQ(picture.texts_at(120, 260), std::vector<std::string>{pool});
            EXPECT_EQ(picture.icon_at(180, 100), "TW02");
        }
    }
}

// The Knights take both their steps: under the end-of-turn menu the square
// panel does not go on telling of a move they no longer have.
TEST(CallerScreen, NoStaleMovesAfterTheLastStep) {
    const std::vector<Step> script = {
        {"kip Unit", "<>Skip Unit<>S|#", "6"}, {"kip Unit", "<>Skip Unit<>S|#", "6"}, kEndTurn};
    auto world = [](TestWorld& visit, PlayerSlot&) { visit.put(10, 10, '.', 'k', 1); };
    for (Screen form : {Screen::kAnsi, Screen::kRip}) {
        SCOPED_TRACE(form == Screen::kRip ? "RIP" : "ANSI");
        std::string sent = play_turn(form, script, world);
        if (form == Screen::kAnsi) {
            AnsiCallerScreen screen(seen_at(sent, kEndTurn.ansi));
            EXPECT_EQ(screen.text(10, 20, 22), "KNA");
            for (int row = 14; row <= 18; ++row) EXPECT_TRUE(screen.blank(row, 45)) << row;
        } else {
            RipPicture picture;
            picture.feed(seen_at(sent, kEndTurn.rip));
            EXPECT_EQ(picture.icon_at(150, 100), "TW05");
            EXPECT_TRUE(picture.texts_at(390, 230).empty());
        }
    }
}

// ANSI: after a battle nothing of it stays below the prompt area, so the next
// prompt is the only "press a key" on screen; a unit that still has moves
// after its shot gets its square panel drawn again whole.
TEST(CallerScreen, NothingOfABattleStaysOnTheAnsiScreen) {
    {
        const std::vector<Step> script = {{"kip Unit", "", "8"},    {"Press any key...", "", "x"},
                                          {"rkyn Spells", "", "M"}, {"lacate", "", "P"},
                                          {"Press a key", "", " "}, kEndTurn};
        auto world = [](TestWorld& visit, PlayerSlot& wynn) {
            wynn.arcane = 1;
            wynn.arcane_pool = 100;
            visit.put(10, 10, '.', 'k', 1);
            visit.put(10, 9, '.', 'i', 2);
        };
        std::string sent = play_turn(Screen::kAnsi, script, world);
        AnsiCallerScreen screen(seen_at(sent, "Press a key"));
        for (int row = 12; row <= 21; ++row) EXPECT_TRUE(screen.blank(row, 45)) << row;
        EXPECT_EQ(screen.text(10, 45, 55), "Press a key");
    }
    {
        // A Ballista (two moves) shoots at Ogres, who defend with three dice.
        const std::string beside = ansi_aim_cursor(1, 0);
        const std::vector<Step> script = {{"kip Unit", "", "F"},
                                          {"Aim Where?", "", "6"},
                                          {beside.c_str(), "", "6"},
                                          {"[T]", "", "T"},
                                          {"Press any key...", "", "x"},
                                          {"kip Unit", "", "S"},
                                          kEndTurn};
        auto world = [](TestWorld& visit, PlayerSlot&) {
            visit.put(10, 10, '.', 'b', 1);
            visit.put(12, 10, '.', 'o', 2);
        };
        std::string sent = play_turn(Screen::kAnsi, script, world);
        AnsiCallerScreen screen(seen_at(sent, "kip Unit", 2));
        EXPECT_EQ(screen.text(14, 45), "Ballista" + std::string(28, ' '));
        EXPECT_EQ(screen.text(15, 45), "ATK 3D6" + std::string(29, ' '));
        EXPECT_EQ(screen.text(16, 45), "DEF 1D6" + std::string(29, ' '));
        EXPECT_EQ(screen.text(17, 45), "MOV 1" + std::string(31, ' '));
        for (int row : {13, 19, 20, 21}) EXPECT_TRUE(screen.blank(row, 45)) << row;
    }
}

// A ship takes Infantry aboard from the shore below it and puts them ashore
// again: from the next prompt on, and under the end-of-turn menu once the
// ship's moves are spent, the window shows the land squares as they are now,
// and in RIP the centre frame keeps the edge it shares with the shore square.
TEST(CallerScreen, MapShowsWhatALoadOrUnloadMoved) {
    struct Case {
        const char* name;
        char ship;  // a Trieme has one move, a Galleon three
        std::vector<Step> script;
        Step moment;  // when the caller looks: the n-th time it shows
        int n;
        int dx, dy;  // the land square, from the ship
        const char *ansi_square, *rip_picture, *rip_flag;
    };
    const Step orders = {"kip Unit", "<>Skip Unit<>S|#", "S"};
    const Step load = {"kip Unit", "<>Skip Unit<>S|#", "L"};
    const Step from_below = {"Ship from", "Ship from", "2"};
    const std::vector<Case> cases = {
        {"loaded, moves left",
         'g',
         {load, from_below, orders, kEndTurn},
         orders,
         2,
         0,
         1,
         "..0",
         "TW01",
         "TWFL12"},
        {"loaded, the last move",
         'T',
         {load, from_below, kEndTurn},
         kEndTurn,
         1,
         0,
         1,
         "..0",
         "TW01",
         "TWFL12"},
        {"unloaded",
         'g',
         {load, from_below, load, {"Ship to", "Ship to", "3"}, orders, kEndTurn},
         orders,
         3,
         1,
         1,
         "INA",
         "TW02",
         "TWFL01"},
    };
    for (const Case& c : cases) {
        auto world = [&](TestWorld& visit, PlayerSlot&) {
            visit.put(10, 10, '~', c.ship, 1);
            visit.put(10, 11, '.', 'i', 1);
        };
        for (Screen form : {Screen::kAnsi, Screen::kRip}) {
            SCOPED_TRACE(std::string(c.name) + (form == Screen::kRip ? " in RIP" : " in ANSI"));
            std::string sent = play_turn(form, c.script, world);
            if (form == Screen::kAnsi) {
                AnsiCallerScreen screen(seen_at(sent, c.moment.ansi, c.n));
                int column = 4 * (c.dx + 5);
                EXPECT_EQ(screen.text(2 * (c.dy + 5), column, column + 2), c.ansi_square);
            } else {
                RipPicture picture;
                picture.feed(seen_at(sent, c.moment.rip, c.n));
                EXPECT_EQ(picture.icon_at(30 * (c.dx + 5), 20 * (c.dy + 5)), c.rip_picture);
                EXPECT_EQ(picture.icon_at(30 * (c.dx + 5) + 20, 20 * (c.dy + 5)), c.rip_flag);
                EXPECT_TRUE(picture.outline_whole(145, 98, 175, 120, 15));
            }
        }
    }
}

// The aiming cursor on the Archers or beside them shares edges with the
// centre frame: while the aim goes on and under the end-of-turn menu after
// it was cancelled (the Archers' only move), the frame stands whole.
TEST(CallerScreen, AimingLeavesTheCentreFrameWhole) {
    struct AimStep {
        const char* key;
        int dx, dy;
    };
    for (const AimStep& step : {AimStep{"8", 0, -1}, AimStep{"6", 1, 0}, AimStep{"3", 1, 1}}) {
        // The step offers the same keys: the menu stays and the cursor moves.
        const std::string ansi_cursor = ansi_aim_cursor(step.dx, step.dy);
        const std::string rip_cursor = rip_aim_cursor(step.dx, step.dy);
        const Step moved = {ansi_cursor.c_str(), rip_cursor.c_str(), "C"};
        const std::vector<Step> script = {{"kip Unit", "<>Skip Unit<>S|#", "F"},
                                          {"Aim Where?", "<>Cancel<>C|#", step.key},
                                          moved,
                                          {"Press a key", "<>OK<>#|#", " "},
                                          kEndTurn};
        // When the caller looks: the cursor moved, and the menu.
        const std::pair<Step, int> moments[] = {{moved, 1}, {kEndTurn, 1}};
        auto world = [](TestWorld& visit, PlayerSlot&) { visit.put(10, 10, '.', 'a', 1); };
        for (Screen form : {Screen::kAnsi, Screen::kRip}) {
            SCOPED_TRACE(std::string("aimed ") + step.key +
                         (form == Screen::kRip ? " in RIP" : " in ANSI"));
            std::string sent = play_turn(form, script, world);
            for (const auto& [moment, n] : moments) {
                SCOPED_TRACE(moment.ansi);
                if (form == Screen::kAnsi) {
                    // The cursor is the last thing drawn before the key: the
                    // caller looks right after it.
                    std::string seen = seen_at(sent, moment.ansi, n);
                    if (moment.ansi == ansi_cursor)
                        seen = sent.substr(
                            0, sent.find(ansi_cursor, sent.find("MENU")) + ansi_cursor.size());
                    AnsiCallerScreen screen(seen);
                    EXPECT_EQ(screen.text(9, 20, 22), "---");
                    EXPECT_EQ(screen.text(11, 20, 22), "---");
                } else {
                    RipPicture picture;
                    picture.feed(seen_at(sent, moment.rip, n));
                    EXPECT_TRUE(picture.outline_whole(145, 98, 175, 120, 15));
                }
            }
        }
    }
}

// A Griff flies from grassland onto ground that has no name: at its next
// prompt the ANSI square panel no longer names the grassland.
TEST(CallerScreen, AnsiPanelNamesNoGroundItLeft) {
    for (char ground : {'X', '-'}) {
        SCOPED_TRACE(ground);
        const std::vector<Step> script = {{"kip Unit", "", "6"}, {"kip Unit", "", "S"}, kEndTurn};
        auto world = [&](TestWorld& visit, PlayerSlot&) {
            visit.put(10, 10, '.', 'G', 1);
            visit.put(11, 10, ground);
        };
        std::string sent = play_turn(Screen::kAnsi, script, world);
        AnsiCallerScreen screen(seen_at(sent, "kip Unit", 2));
        EXPECT_EQ(screen.text(17, 45, 55), "MOV 1  /FLY");
        EXPECT_TRUE(screen.blank(18, 45)) << screen.text(18);
    }
}

// ANSI: the defender's dice go where the square panel stood; the panel goes
// first, so the caller reads no "Knigh" or "DEF 2" beside the dice.
TEST(CallerScreen, TheBattleDrawsItsDiceOnNoSquarePanel) {
    const std::vector<Step> script = {
        {"kip Unit", "", "8"}, {"Press any key...", "", "x"}, kEndTurn};
    auto world = [](TestWorld& visit, PlayerSlot&) {
        visit.put(10, 10, '.', 'k', 1);
        visit.put(10, 9, '.', 'i', 2);
    };
    std::string sent = play_turn(Screen::kAnsi, script, world);
    AnsiCallerScreen screen(seen_at(sent, "Press any key..."));
    EXPECT_EQ(screen.text(13, 45, 52), "DEFENDER");
    for (int row = 14; row <= 16; ++row) EXPECT_TRUE(screen.blank(row, 45, 49)) << row;
    for (int row = 17; row <= 19; ++row) EXPECT_TRUE(screen.blank(row, 45)) << row;
}

// When the unit phase ends, the last unit's square panel goes: it stays
// neither beside the end-of-turn menu nor beside the settlement that Change
// Builds marks.
TEST(CallerScreen, NoUnitPanelAfterTheUnitPhase) {
    const std::vector<Step> script = {{"kip Unit", "<>Skip Unit<>S|#", "S"},
                                      {"rkyn Spells", "<>Use Arkyn<>M|#", "C"},
                                      {"[Q]uit", "<>Quit<>Q|#", "Q"},
                                      kEndTurn};
    auto world = [](TestWorld& visit, PlayerSlot&) { visit.put(10, 10, '.', 'k', 1); };
    for (Screen form : {Screen::kAnsi, Screen::kRip}) {
        SCOPED_TRACE(form == Screen::kRip ? "RIP" : "ANSI");
        std::string sent = play_turn(form, script, world);
        for (const char* shown : {form == Screen::kRip ? "<>Use Arkyn<>M|#" : "rkyn Spells",
                                  form == Screen::kRip ? "<>Quit<>Q|#" : "[Q]"}) {
            SCOPED_TRACE(shown);
            if (form == Screen::kAnsi) {
                AnsiCallerScreen screen(seen_at(sent, shown));
                for (int row = 14; row <= 18; ++row) EXPECT_TRUE(screen.blank(row, 45)) << row;
            } else {
                RipPicture picture;
                picture.feed(seen_at(sent, shown));
                EXPECT_TRUE(picture.texts_at(390, 180).empty());
            }
        }
    }
}

// A turn with no unit to order shows the realm beside the end-of-turn menu:
// the map window on the first settlement, unmarked, and the rank panel.
TEST(CallerScreen, ATurnWithoutUnitsShowsTheRealm) {
    auto world = [](TestWorld& visit, PlayerSlot&) {
        visit.put(45, 40, '.', '-', 1, 120);  // a Town, after the settlement in scan order
        visit.put(12, 39, 'K', '-', 1);       // a keep is no settlement
    };
    for (Screen form : {Screen::kAnsi, Screen::kRip}) {
        SCOPED_TRACE(form == Screen::kRip ? "RIP" : "ANSI");
        std::string sent = play_turn(form, {kEndTurn}, world);
        std::string seen = seen_at(sent, form == Screen::kRip ? kEndTurn.rip : kEndTurn.ansi);
        if (form == Screen::kAnsi) {
            AnsiCallerScreen screen(seen);
            EXPECT_EQ(screen.text(10, 20, 22), "T1A");  // Wynn's settlement of 30 at (40, 40)
            EXPECT_EQ(screen.text(10, 32, 34), "..0");  // (43, 40); the Town is out of sight
            EXPECT_TRUE(screen.blank(9, 20, 22));
            EXPECT_TRUE(screen.blank(11, 20, 22));
            EXPECT_EQ(screen.text(2, 8, 19), "WYNN ASHFORD");
            EXPECT_EQ(screen.text(18, 8, 28), "Military:Pacifist    ");
        } else {
            RipPicture picture;
            picture.feed(seen);
            EXPECT_EQ(picture.icon_at(150, 100), "TW16");
            EXPECT_EQ(picture.icon_at(170, 100), "TWFL01");
            EXPECT_FALSE(picture.outline_whole(145, 98, 175, 120, 15));
            EXPECT_EQ(picture.texts_at(20, 0), std::vector<std::string>{"WYNN ASHFORD"});
            EXPECT_EQ(picture.texts_at(20, 260), std::vector<std::string>{"Arkyn Pool:"});
        }
    }
}
