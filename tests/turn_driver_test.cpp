// The turn driver: the screen and news line at the start, the unit cycle's
// scan order and end rule, and the end-of-turn menu.

#include <gtest/gtest.h>

#include "rules_fixture.h"
#include "turns/turn_driver.h"

namespace {

// Runs the unit cycle with the keys; fails if the keys did not end the turn.
std::string cycle(RulesCall& call, const std::string& keys) {
    call.keys(keys);
    EXPECT_FALSE(call.ends_call([&] { unit_cycle(call.turn); }))
        << "the turn went on after " << keys;
    return call.take_sent();
}

MapCell& settlers(RulesCall& call, int x, int y, int moves = 2) {
    return call.put(x, y, '.', 'S', 1, 0, moves);
}

}  // namespace

// Each unit gets its own order, so the result shows the order they came in.
TEST(UnitCycle, ScansRowByRowFromTheTopLeft) {
    RulesCall call;
    call.active_player(1);
    settlers(call, 50, 50);
    settlers(call, 2, 3);
    settlers(call, 3, 2);
    settlers(call, 1, 1);
    call.put(4, 4, '.', 'Z', 1, 0, 3);   // not a unit: never offered
    call.put(5, 5, '.', 'k', 11, 0, 3);  // an owner no slot has
    call.put(6, 6, '.', 'k', 1, 0, 0);   // no moves left
    cycle(call,
          "BK"
          "BM"
          "DY"
          "S"
          " ");
    EXPECT_EQ(call.cell_at(1, 1).terrain, 'K');
    EXPECT_EQ(call.cell_at(3, 2).terrain, 'M');
    EXPECT_EQ(call.cell_at(2, 3).unit, '-');
    EXPECT_EQ(call.cell_at(2, 3).owner, 0);
    EXPECT_EQ(call.cell_at(50, 50).unit, 'S');
    EXPECT_EQ(call.cell_at(50, 50).moves, 2);
}

TEST(UnitCycle, SkippedUnitsComeRoundAgainAfterTheOthers) {
    RulesCall call;
    call.active_player(1);
    settlers(call, 5, 5);
    settlers(call, 6, 5);
    // (5, 5) skips; (6, 5) steps east and keeps one move; then (5, 5) and
    // (7, 5) again, in scan order from where the last unit ended.
    cycle(call,
          "S"
          "6"
          "DY"
          "DY"
          " ");
    EXPECT_EQ(call.cell_at(5, 5).unit, '-');
    EXPECT_EQ(call.cell_at(6, 5).unit, '-');
    EXPECT_EQ(call.cell_at(7, 5).unit, '-');
    EXPECT_EQ(call.cell_at(7, 5).owner, 0);
}

TEST(UnitCycle, TheLastUnitHandledIsNotOfferedAgainAlone) {
    RulesCall call;
    call.active_player(1);
    settlers(call, 20, 20);
    // One skip and the menu follows, though the Settlers keep their moves.
    std::string sent = cycle(call, "S ");
    EXPECT_EQ(occurrences(plain(sent), "Move Units"), 1);
    EXPECT_EQ(call.cell_at(20, 20).moves, 2);
}

// Skipping every unit that can act once, with nothing done in between, ends
// the unit phase; orders that change the world start the round again.
TEST(UnitCycle, ARoundOfSkipsEndsTheUnitPhase) {
    struct Case {
        const char* keys;  // the unit orders, then the space bar at the menu
        int offers;        // order prompts shown
    } cases[] = {
        // (30, 40) and (10, 41) skip: both have passed, the menu follows.
        {"SS ", 2},
        // A build taken back and a disband answered No do nothing either
        // (the taken-back build asks for the orders once more).
        {"BCDNS ", 3},
        // (30, 40) skips; (10, 41) steps east and skips: a move was made, so
        // (30, 40) and (11, 41) are offered once more before the menu.
        {"S6SSS ", 5},
    };
    for (const Case& c : cases) {
        RulesCall call;
        call.active_player(1);
        settlers(call, 30, 40);
        settlers(call, 10, 41);
        std::string sent = cycle(call, c.keys);
        EXPECT_EQ(occurrences(plain(sent), "Move Units"), c.offers) << c.keys;
        EXPECT_EQ(occurrences(plain(sent), "Post-Move Phase"), 1) << c.keys;
        EXPECT_EQ(call.cell_at(30, 40).unit, 'S');
    }
}

TEST(UnitCycle, NoUnitGoesStraightToTheMenu) {
    RulesCall call;
    call.active_player(1);
    std::string sent = cycle(call, " ");
    EXPECT_EQ(occurrences(plain(sent), "Move Units"), 0);
    EXPECT_EQ(occurrences(plain(sent), "Post-Move Phase"), 1);
}

// "Use Arkyn" without a spell to cast says why under the menu, once: a
// second M is not taken, and the menu is not drawn again.
TEST(EndOfTurnMenu, ArkynSpellsNeedAPoolAbove50) {
    struct Case {
        int arcane, pool;
        bool spells;
        const char* why;
    };
    const Case cases[] = {
        {1, 50, false, "Your Arkyn Pool is too small:\r\n50 of the 51 points a spell needs."},
        {1, 51, true, ""},
        {0, 30000, false, "No spells: you are Arkyn-Blind.\r\nStudy Arkyn in a settlement first."},
    };
    for (const Case& c : cases) {
        RulesCall call;
        PlayerSlot& me = call.active_player(1);
        me.arcane = static_cast<int16_t>(c.arcane);
        me.arcane_pool = static_cast<int16_t>(c.pool);
        std::string sent = plain(cycle(call, c.spells ? "MC  " : "MM "));
        EXPECT_EQ(sent.find("Cast Which Spell?") != std::string::npos, c.spells);
        EXPECT_EQ(occurrences(sent, "Post-Move Phase"), c.spells ? 2 : 1);
        if (c.spells) continue;
        EXPECT_EQ(occurrences(sent, c.why), 1) << visible(sent);
    }
}

TEST(EndOfTurnMenu, ChangeBuildsThenBackToTheMenu) {
    RulesCall call;
    call.active_player(1);
    call.put(8, 8, '.', '-', 1, 60).build = 'k';
    std::string sent = cycle(call, "CN ");
    EXPECT_EQ(occurrences(plain(sent), "Area is developing"), 1);
    EXPECT_EQ(occurrences(plain(sent), "Post-Move Phase"), 2);
}

TEST(TakeTurn, ClearsTheScreenAndWritesTheTurnLineFirst) {
    for (Screen form : {Screen::kAnsi, Screen::kRip}) {
        RulesCall call(form);
        call.active_player(1, "ALICE");
        call.keys(" ");
        take_turn(call.turn);
        std::string sent = call.take_sent();
        EXPECT_EQ(sent.rfind(form == Screen::kRip ? "!|*\r\n" : "\x1b[2J", 0), 0u);
        EXPECT_EQ(news_file_bytes(call.news), "ALICE is taking his turn.\r\n");
    }
}

TEST(TakeTurn, TheTurnLineComesBeforeTheTurnStartEvents) {
    RulesCall call;
    call.active_player(1, "BOB");
    call.put(10, 10, '.', 'o', 1, 0, 1);  // Ogres that may desert
    // Find a start from which the Ogres do desert in the turn-start processing.
    for (uint32_t seed = 0;; ++seed) {
        GameState saved = call.world;
        call.dice.seed = seed;
        call.keys("S ");  // skips the Ogres if they stay; the menu ignores the S
        take_turn(call.turn);
        if (call.cell_at(10, 10).unit == '-') break;
        call.world = saved;
        call.news.lines.clear();
        ASSERT_LT(seed, 1000u);
    }
    EXPECT_EQ(news_file_bytes(call.news), "BOB is taking his turn.\r\n  An Ogre Rebels!\r\n");
}
