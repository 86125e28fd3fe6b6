// Whole visits through the real main line: a caller on standard input and
// output presses G, plays a turn with scripted keys, and leaves; the bytes
// the caller saw, the saved GAMEDAT.MAP and the news are checked.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "whole_visit.h"

namespace {

const std::string kEnd = kAnsiLineEnd;

// Cuts from the first `from` through the end of the first `to` that follows, both markers
// included. A missing `from` gives an empty string, and a missing `to` gives the whole rest of the
// text, so a failed comparison still shows what the caller received instead.
std::string between(const std::string& text, const std::string& from, const std::string& to) {
    size_t a = text.find(from);
    if (a == std::string::npos) return "";
    size_t b = text.find(to, a);
    return b == std::string::npos ? text.substr(a) : text.substr(a, b + to.size() - a);
}

// A row of the ANSI map window: the squares of map row y around column 1,
// where the three columns left of the map show "***".
std::string ansi_window_row(int row, const std::string& centre_square) {
    // Seven squares make a row, each three characters wide and four columns apart: 8, 12 and 16
    // lie off the map, 20 is the centre, and 24, 28 and 32 are empty land. The colour is repeated
    // before every square even when it does not change, because the test compares exact bytes.
    std::string out;
    for (int column : {8, 12, 16}) out += sgr(0, 6) + at(column, row) + "***";
    out += centre_square;
    for (int column : {24, 28, 32}) out += sgr(7, 2) + at(column, row) + "..0";
    return out;
}

// The bytes of one menu entry: the bracketed key in colour 15, then the label in colour 10. The
// colour change falls between the key and its label, which is why the scripts wait for "kip Unit"
// and not for "Skip Unit". The direction keys pass an empty label.
std::string hotkey(int column, int row, const std::string& key, const std::string& label) {
    return at(column, row) + sgr(15, 0) + "[" + key + "]" + sgr(10, 0) + ansi_line(label, 10, 0);
}

// Erases rows 1 to 11 from column 45 to the right edge, the area of the menus. The map window to
// the left stays, and so does the square panel on rows 14 to 18, which needs a clearing of its
// own.
std::string ansi_clear() {
    std::string out = sgr(7, 0);
    for (int row = 1; row <= 11; ++row) out += at(45, row) + ansi_line("\x1b[K", 7, 0);
    return out;
}

}  // namespace

// A newcomer on an empty world of grassland: the first draws of the run put
// the Settlers on (1, 7); the turn screen, a skip and the end of the turn.
TEST(WholeTurn, NewcomerJoinsSkipsTheSettlersAndEndsTheTurn) {
    WholeVisit visit;
    visit.save_world();
    // Each step names a text the caller is shown and the keys he presses in answer. One skip is
    // enough here: the Settlers are the only unit, and the last unit handled is not offered again
    // alone.
    visit.then("MENU", "G");
    visit.then("kip Unit", "s");
    visit.then("End Turn", " ");
    visit.then("MENU", "L");
    std::string sent = visit.play();

    std::string window;
    // Map rows are two screen rows apart, so rows 4 to 16 hold seven of them and row 10 is the
    // middle one. Only there does the Settlers' square replace the empty land at column 20.
    for (int row = 4; row <= 16; row += 2) {
        std::string centre = sgr(7, 2) + at(20, row) + "..0";
        if (row == 10) centre = sgr(15, 2) + at(20, row) + "SEJ";
        window += ansi_window_row(row, centre);
    }
    std::string rank = sgr(14, 0) + at(8, 2) + ansi_line("WYNN ASHFORD", 14, 0);
    // The four labels go on rows 18 to 21. The trailing blanks in the values are part of the
    // expected bytes and must not be trimmed.
    const char* labels[] = {"Military:", "Social:", "Arkyn:", "Arkyn Pool:"};
    const char* values[] = {"Pacifist   ", "Tyrant     ", "Arkyn-Blind", "0"};
    for (int i = 0; i < 4; ++i)
        rank += at(8, 18 + i) + sgr(14, 0) + labels[i] + sgr(6, 0) + ansi_line(values[i], 6, 0);
    std::string cell_info =
        sgr(14, 0) + at(45, 14) + ansi_line("Settlers      ", 14, 0) + sgr(6, 0) + at(45, 15) +
        ansi_line("ATK 1D6      ", 6, 0) + at(45, 16) + ansi_line("DEF 1D6      ", 6, 0) +
        at(45, 17) + ansi_line("MOV 2      ", 6, 0) + at(45, 18) + ansi_line("Village   ", 6, 0);
    // The frame uses the free screen rows 9 and 11, just above and below the centre square on row
    // 10.
    std::string frame = sgr(9, 0) + at(20, 9) + "---" + at(20, 11) + "---";
    // The Settlers stand in map column 1, so the keys that lead west (7, 4 and 1) are missing from
    // the expected menu; only 8, 9, 6, 2 and 3 are offered.
    std::string orders = at(45, 2) + sgr(14, 0) + ansi_line("Move Units", 14, 0) +
                         hotkey(45, 5, "B", "uild") + hotkey(45, 6, "D", "isband") +
                         hotkey(45, 7, "S", "kip Unit") + hotkey(50, 9, "8", "") +
                         hotkey(55, 9, "9", "") + hotkey(55, 10, "6", "") +
                         hotkey(50, 11, "2", "") + hotkey(55, 11, "3", "");
    std::string end_menu = at(45, 2) + sgr(14, 0) + ansi_line("Post-Move Phase", 14, 0) +
                           hotkey(45, 3, "SPC", "End Turn") + hotkey(45, 5, "C", "hange Builds") +
                           hotkey(45, 7, "M", "rkyn Spells");
    // The unit phase over, the square panel goes before the end-of-turn menu.
    std::string panel_cleared = sgr(7, 0);
    for (int row = 14; row <= 18; ++row) panel_cleared += at(45, row) + ansi_line("\x1b[K", 7, 0);
    // The order of the pieces is the order in which the door must send them: the map and the ranks
    // first, then the unit's panel, frame and orders, and after the skip both clearings and the
    // end menu. The closing "MENU" is the main menu coming back.
    std::string expected = "\x1b[2J\x1b[H" + window + rank + ansi_clear() + cell_info + frame +
                           orders + panel_cleared + ansi_clear() + end_menu + "MENU";
    EXPECT_TRUE(bytes_equal(expected, between(sent, "\x1b[2J", "MENU")));

    GameState state = visit.saved();
    // Slots and squares count from 1 in the game but from 0 in these arrays: players[9] is slot
    // 10, the owner number in the square checked below, and map[0][6] is square (1, 7).
    const PlayerSlot& slot = state.players[9];
    EXPECT_EQ(slot.name, "WYNN ASHFORD");
    EXPECT_EQ(slot.status, "ACTIVE");
    EXPECT_EQ(slot.turns_left, 2);
    EXPECT_EQ(slot.last_played, (std::array<uint16_t, 4>{2026, 12, 18, 5}));
    // The Village grew by one and made 51 / 20 production; the Settlers keep their moves.
    EXPECT_EQ(state.map[0][6], (MapCell{'.', 'S', 10, 51, 2, '-', 2, 's'}));
    EXPECT_EQ(visit.news(), "WYNN ASHFORD is taking his turn.\r\n");
}

TEST(WholeTurn, AFourthVisitOnOneDayShowsTheNoTurnsScreen) {
    WholeVisit visit;
    visit.save_world();
    // All three turns are played within one call, each started from the main menu. Together they
    // use up the day's turns, so the next G must not start another.
    for (int turn = 0; turn < 3; ++turn) {
        visit.then("MENU", "G");
        visit.then("kip Unit", "S");
        visit.then("End Turn", " ");
    }
    visit.then("MENU", "G");
    visit.then("SCREEN TW05", "x");
    visit.then("MENU", "L");
    std::string sent = visit.play();
    EXPECT_EQ(occurrences(sent, "SCREEN TW05"), 1);
    // One clear for each turn played: the screen that refuses the fourth turn does not send this
    // sequence.
    EXPECT_EQ(occurrences(sent, "\x1b[2J"), 3);
    EXPECT_EQ(visit.saved().players[9].turns_left, 0);
    EXPECT_EQ(occurrences(visit.news(), " is taking his turn.\r\n"), 3);
}

TEST(WholeTurn, RipCallerGetsTheRipTurnScreen) {
    WholeVisit visit(Screen::kRip);
    visit.save_world();
    visit.then("MENU", "G");
    // The cues are the ends of the RIPscrip button commands, label and key included, so a key is
    // pressed only once its whole button has gone out.
    visit.then("<>Skip Unit<>S|#", "S");
    visit.then("<>End Turn<> |#", " ");
    visit.then("MENU", "L");
    std::string sent = visit.play();
    // The turn starts with a reset of the caller's windows, then every square
    // of the window goes out: the Settlers at the centre, off-map squares left.
    std::string turn = sent.substr(sent.find("MENU"));
    // The reset must come directly after the "MENU" line, at offset 6, with nothing sent in
    // between.
    EXPECT_EQ(turn.find("!|*" + kEnd), std::string("MENU\r\n").size());
    // RIPscrip coordinates are in base 36. This icon and the next share the y value 2S (100),
    // while x goes from 46 (150) to 4Q (170), so the second stands 20 pixels to the right of the
    // first.
    EXPECT_NE(turn.find("!|1I462S00010TW03.ICN" + kEnd), std::string::npos);
    EXPECT_NE(turn.find("!|1I4Q2S00010TWFL10.ICN" + kEnd), std::string::npos);
    // The ANSI window above has 7 by 7 squares, 49 in all; 98 is two icons for each.
    EXPECT_EQ(occurrences(turn, ".ICN"), 98);
    EXPECT_NE(turn.find("!|1U8C2I00001U00<>Build<>B|#"), std::string::npos);
    EXPECT_EQ(visit.saved().players[9].turns_left, 2);
}

// One turn per kind of order, on a fixture world: what the caller pressed,
// and what the saved world must show afterwards.
struct OrderTurn {
    const char* name;
    // Sets up squares and slots before the world is saved, so the run loads them from the file.
    std::function<void(TestWorld&)> world;
    std::vector<std::pair<std::string, std::string>> script;  // shown, then pressed
    std::function<void(const GameState&, const std::string& sent, const std::string& news)> check;
};

TEST(WholeTurn, EachKindOfOrder) {
    // The fields run terrain, unit, owner, population, production, cargo, moves, build. This is
    // what a square looks like once its unit has left or is gone: no owner, no moves and no build.
    const MapCell empty_land{'.', '-', 0, 0, 0, '-', 0, '-'};
    const std::vector<OrderTurn> turns = {
        {"a step that captures an empty town",
         [](TestWorld& visit) {
             // Units are put down with 0 moves and would not be offered that way; the start of the
             // turn gives them their moves. The Knights get 2, so after the step they are offered
             // once more and the script has to skip them.
             visit.put(10, 10, '.', 'k', 1);
             visit.put(11, 10, '.', '-', 2, 120).build = 'c';
         },
         {{"kip Unit", "6"}, {"kip Unit", "S"}, {"End Turn", " "}},
         [&](const GameState& s, const std::string&, const std::string&) {
             EXPECT_EQ(s.map[9][9], empty_land);
             EXPECT_EQ(s.map[10][9].unit, 'k');
             EXPECT_EQ(s.map[10][9].owner, 1);
             EXPECT_EQ(s.map[10][9].population, 120);
             EXPECT_EQ(s.map[10][9].build, 'c');
             EXPECT_EQ(s.map[10][9].moves, 1);
         }},
        {"a melee attack",
         [](TestWorld& visit) {
             visit.put(10, 10, '.', 'k', 1);
             visit.put(10, 9, '.', 'i', 2, 80);
         },
         {{"kip Unit", "8"}, {"Press any key...", "x"}, {"End Turn", " "}},
         [&](const GameState& s, const std::string& sent, const std::string&) {
             // The dice decide the fight, so the checks allow either result. The attacker's square
             // is empty both ways, since a winner moves in and a loser is gone.
             EXPECT_EQ(s.map[9][9], empty_land);
             bool won = sent.find("VICTORY!") != std::string::npos;
             // Comparing the two flags for inequality demands that exactly one of the two messages
             // was sent.
             EXPECT_NE(won, sent.find("DEFEAT!") != std::string::npos);
             EXPECT_EQ(s.map[9][8].unit, won ? 'k' : 'i');
             EXPECT_EQ(s.map[9][8].owner, won ? 1 : 2);
             EXPECT_EQ(s.map[9][8].population, 80);
         }},
        {"a shot at a unit two squares away",
         [](TestWorld& visit) {
             visit.put(10, 10, '.', 'a', 1);
             visit.put(12, 10, '~', 'T', 2);
         },
         {{"kip Unit", "F"},
          {"Aim Where?", "6"},
          {ansi_aim_cursor(1, 0), "6"},
          {"[T]", "T"},
          {"Press any key...", "x"},
          {"End Turn", " "}},
         [&](const GameState& s, const std::string& sent, const std::string&) {
             // A hit clears both the unit and its owner from the target square; a miss leaves the
             // ship as it was. Either way the Archers stay in place with no moves left.
             bool hit = sent.find("VICTORY!") != std::string::npos;
             EXPECT_EQ(s.map[11][9].unit, hit ? '-' : 'T');
             EXPECT_EQ(s.map[11][9].owner, hit ? 0 : 2);
             EXPECT_EQ(s.map[9][9].unit, 'a');
             EXPECT_EQ(s.map[9][9].moves, 0);
         }},
        {"a ship loading from the shore",
         [](TestWorld& visit) {
             // The water goes down first because put() sets the whole square: done afterwards, it
             // would wipe out the ship and the Infantry.
             for (int x = 9; x <= 12; ++x)
                 for (int y = 9; y <= 12; ++y) visit.put(x, y, '~');
             visit.put(10, 10, '~', 'T', 1);
             visit.put(11, 11, '.', 'i', 1);
         },
         // The Trieme loads the Infantry before the scan reaches them.
         {{"oad/Unload", "L"}, {"Load Ship from Where?", "3"}, {"End Turn", " "}},
         [&](const GameState& s, const std::string&, const std::string&) {
             EXPECT_EQ(s.map[9][9], (MapCell{'~', 'T', 1, 0, 0, 'i', 0, '-'}));
             EXPECT_EQ(s.map[10][10].unit, '-');
             EXPECT_EQ(s.map[10][10].owner, 0);
         }},
        {"Settlers founding a settlement",
         [](TestWorld& visit) { visit.put(20, 20, '.', 'S', 1); },
         {{"kip Unit", "B"},
          {"ancel", "S"},
          {"Develop What Here?", "U"},
          {"What Unit?", "I"},
          {"End Turn", " "}},
         [&](const GameState& s, const std::string&, const std::string&) {
             // The Settlers are used up: their square becomes a settlement of 50 with no
             // production yet, building the Infantry chosen in the script.
             EXPECT_EQ(s.map[19][19], (MapCell{'.', '-', 1, 50, 0, '-', 0, 'i'}));
         }},
        {"disbanding",
         [](TestWorld& visit) { visit.put(20, 20, '.', 'c', 1); },
         {{"kip Unit", "D"}, {"Really Disband Unit?", "Y"}, {"End Turn", " "}},
         [&](const GameState& s, const std::string&, const std::string&) {
             EXPECT_EQ(s.map[19][19], empty_land);
         }},
        {"a spell from the end-of-turn menu",
         [](TestWorld& visit) {
             PlayerSlot& me = visit.player_slot(1);
             me.arcane = 1;
             // A spell needs a pool of at least 51. From 60 this one takes 50, which leaves the 10
             // checked below.
             me.arcane_pool = 60;
             visit.put(20, 20, '.', '-', 1, 30);
         },
         {{"End Turn", "M"}, {"Cast Which Spell?", "P"}, {"Press a key", " "}, {"End Turn", " "}},
         [&](const GameState& s, const std::string&, const std::string& news) {
             EXPECT_EQ(s.players[0].arcane_pool, 10);
             EXPECT_GE(s.players[0].social, 1);
             EXPECT_EQ(news,
                       "WYNN ASHFORD is taking his turn.\r\n A Placate spell has been cast!\r\n");
         }},
        {"changing a build",
         [](TestWorld& visit) { visit.put(20, 20, '.', '-', 1, 30).build = 's'; },
         {{"End Turn", "C"},
          {"Change Build?", "Y"},
          {"Develop What Here?", "S"},
          {"Which Science do we study?", "A"},
          {"Change Build?", "Q"},
          {"End Turn", " "}},
         [&](const GameState& s, const std::string&, const std::string&) {
             EXPECT_EQ(s.map[19][19].build, '?');
         }},
    };
    // Each order gets a visit of its own, so no world, dice or news carry over from one case to
    // the next.
    for (const OrderTurn& turn : turns) {
        SCOPED_TRACE(turn.name);
        WholeVisit visit;
        wynn(visit);
        // Runs after wynn(), because the spell case changes fields of slot 1, the caller's own,
        // and before save_world(), which writes the result for the run to load.
        turn.world(visit);
        visit.save_world();
        visit.then("MENU", "G");
        for (const auto& [shown, keys] : turn.script) visit.then(shown, keys);
        visit.then("MENU", "L");
        std::string sent = visit.play();
        GameState state = visit.saved();
        EXPECT_EQ(state.players[0].turns_left, 2);
        turn.check(state, sent, visit.news());
    }
}

// The cursor keys move units and the aiming cursor as the keypad does, in the
// forms ANSI terminals, VT100s in application mode, VT220s, SyncTERM and
// RIPterm send them: a turn played with them sends the caller the same bytes
// and saves the same world as the turn played with the digits.
TEST(WholeTurn, CursorKeysPlayLikeTheKeypad) {
    struct Form {
        const char* name;
        Screen screen;
        std::map<char, std::string> keys;  // by the keypad digit
    };
    // The digits must come before the other forms of the same screen: their run stores the bytes
    // the later ones are compared with. In another order the comparison would be against an empty
    // string.
    const Form forms[] = {
        {"the digits", Screen::kAnsi, {}},
        {"ANSI",
         Screen::kAnsi,
         {{'8', "\x1b[A"},
          {'2', "\x1b[B"},
          {'6', "\x1b[C"},
          {'4', "\x1b[D"},
          {'7', "\x1b[H"},
          {'1', "\x1b[F"},
          {'9', "\x1b[5~"},
          {'3', "\x1b[6~"}}},
        {"VT100",
         Screen::kAnsi,
         {{'8', "\x1bOA"},
          {'2', "\x1bOB"},
          {'6', "\x1bOC"},
          {'4', "\x1bOD"},
          {'7', "\x1bOH"},
          {'1', "\x1bOF"},
          {'9', "\x1b[5~"},
          {'3', "\x1b[6~"}}},
        {"VT220",
         Screen::kAnsi,
         {{'8', "\x1b[A"},
          {'2', "\x1b[B"},
          {'6', "\x1b[C"},
          {'4', "\x1b[D"},
          {'7', "\x1b[1~"},
          {'1', "\x1b[4~"},
          {'9', "\x1b[5~"},
          {'3', "\x1b[6~"}}},
        {"SyncTERM",
         Screen::kAnsi,
         {{'8', "\x1b[A"},
          {'2', "\x1b[B"},
          {'6', "\x1b[C"},
          {'4', "\x1b[D"},
          {'7', "\x1b[H"},
          {'1', "\x1b[K"},
          {'9', "\x1b[V"},
          {'3', "\x1b[U"}}},
        {"the digits in RIPscrip", Screen::kRip, {}},
        // Its Page Up and Page Down are the SCO console's.
        {"RIPterm",
         Screen::kRip,
         {{'8', "\x1b[A"},
          {'2', "\x1b[B"},
          {'6', "\x1b[C"},
          {'4', "\x1b[D"},
          {'7', "\x1b[H"},
          {'1', "\x1b[F"},
          {'9', "\x1b[I"},
          {'3', "\x1b[G"}}},
    };
    // The Knights step right and down; the Archers aim up, down, and round
    // the other diagonals back to themselves, and cancel.
    // Every step offers the same keys: the aim menu stays, the cursor moves.
    auto script_for = [](Screen screen) {
        bool rip = screen == Screen::kRip;
        const std::string orders = rip ? "<>Skip Unit<>S|#" : "kip Unit";
        // The two steps use up the Knights' 2 moves, so the third orders prompt belongs to the
        // Archers and F starts their aiming.
        std::vector<std::pair<std::string, std::string>> script = {
            {orders, "6"}, {orders, "2"}, {orders, "F"}};
        struct AimStep {
            const char* key;
            int dx, dy;  // where the cursor stands after it
        };
        std::string cue = rip ? "Aim where?" : "Aim Where?";
        for (const AimStep& step :
             {AimStep{"8", 0, -1}, AimStep{"2", 0, 0}, AimStep{"9", 1, -1}, AimStep{"1", 0, 0},
              AimStep{"7", -1, -1}, AimStep{"3", 0, 0}, AimStep{"4", -1, 0}, AimStep{"6", 0, 0}}) {
            // The aiming prompt is sent only once, so just the first key can wait for it. Each
            // later key waits for the cursor drawn at the offset the key before it led to: after
            // "9" that is (1, -1), and "1" brings it back to (0, 0).
            script.push_back({cue, step.key});
            cue = rip ? rip_aim_cursor(step.dx, step.dy) : ansi_aim_cursor(step.dx, step.dy);
        }
        script.insert(script.end(), {{cue, "C"},
                                     {rip ? "<>OK<>#|#" : "Press a key", " "},
                                     {rip ? "<>End Turn<> |#" : "End Turn", " "}});
        return script;
    };

    std::map<Screen, std::string> sent_with_digits;
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        WholeVisit visit(form.screen);
        wynn(visit);
        visit.put(10, 10, '.', 'k', 1);
        visit.put(20, 20, '.', 'a', 1);
        visit.save_world();
        visit.then("MENU", "G");
        for (const auto& [shown, key] : script_for(form.screen)) {
            // Only digits found in the form's map are replaced, for example "6" by "\x1b[C";
            // letters and the space bar go out unchanged, as do all keys of a form with an empty
            // map.
            auto found = form.keys.find(key[0]);
            visit.then(shown, found == form.keys.end() ? key : found->second);
        }
        visit.then("MENU", "L");
        std::string sent = visit.play();
        GameState state = visit.saved();
        // The Knights went from (10, 10) east and then south to (11, 11), which is map[10][10]
        // counted from 0.
        EXPECT_EQ(state.map[10][10].unit, 'k');
        EXPECT_EQ(state.players[0].turns_left, 2);
        if (form.keys.empty()) {
            sent_with_digits[form.screen] = sent;
            EXPECT_EQ(occurrences(sent, form.screen == Screen::kRip ? "Aim where?" : "Aim Where?"),
                      1);
        } else {
            // Equal bytes mean that each key sequence was taken as one keypad digit: a sequence
            // split into separate keys, or read as another direction, would change what is drawn.
            EXPECT_TRUE(bytes_equal(sent_with_digits[form.screen], sent));
        }
    }
}
