// What the rules show the caller, in order, through a recording turn view:
// the same for every form of call (each form's bytes have their own tests).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_turn_view.h"
#include "rules/ranged.h"
#include "rules/unit_orders.h"

namespace {

using Shown = std::vector<std::string>;

// The start of a unit's orders on (x, y): the window around it, the rank
// panel, its square panel and the frame, then the orders menu.
Shown orders_begin(const std::string& at, char unit, const std::string& keys, char key) {
    return {"window " + at, "rank 1",
            "clear prompt", std::string("unit panel 1 ") + unit + " " + at,
            "frame",        "menu 2 " + keys + ": " + key};
}

Shown joined(std::vector<Shown> parts) {
    Shown all;
    for (const Shown& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace

TEST(Recorded, AUnitMovesUntilItsMovesAreSpentThenItsPanelGoes) {
    RecordedTurn turn;
    turn.put(10, 10, '.', 'k', 1, 0, 2);
    turn.view.press("66");
    int16_t x = 10, y = 10;
    EXPECT_FALSE(turn.ends_call([&] { unit_orders(turn.turn, x, y); }));
    // A step leaves the prompt area to the next prompt to clear.
    EXPECT_EQ(turn.view.shown, joined({orders_begin("10,10", 'k', "DS78946123", '6'),
                                       orders_begin("11,10", 'k', "DS78946123", '6'),
                                       {"window 12,10", "rank 1", "clear unit panel"}}));
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 10);
}

TEST(Recorded, AStepOntoAnEnemyShowsTheBattleThenTheWindowAroundTheAttacker) {
    RecordedTurn turn;
    turn.put(10, 10, '.', 'k', 1, 0, 2);
    turn.put(11, 10, '.', 'i', 2, 150, 1);
    turn.roll_next({6, 6, 1});
    turn.view.press("6 ");  // the battle screen waits for a key
    int16_t x = 10, y = 10;
    EXPECT_FALSE(turn.ends_call([&] { unit_orders(turn.turn, x, y); }));
    // The battle screen clears the prompt area itself.
    EXPECT_EQ(turn.view.shown,
              joined({orders_begin("10,10", 'k', "DS78946123", '6'),
                      {"battle 6 6 v 1: attacker wins", "window 10,10", "rank 1"}}));
    EXPECT_EQ(turn.cell_at(11, 10).unit, 'k');
}

TEST(Recorded, DisbandingAsksThenTheSquareShowsWhatIsLeftAndThePanelGoes) {
    RecordedTurn turn;
    turn.put(10, 10, '.', 'k', 1, 0, 2);
    turn.view.press("DY");
    int16_t x = 10, y = 10;
    EXPECT_FALSE(turn.ends_call([&] { unit_orders(turn.turn, x, y); }));
    EXPECT_EQ(
        turn.view.shown,
        joined({orders_begin("10,10", 'k', "DS78946123", 'D'),
                {"clear prompt", "menu 9 YN: Y", "square 10,10 of 10,10", "clear unit panel"}}));
}

TEST(Recorded, TheAimIsMendedAtEveryStepAndTheShotOrTheCancelFollowsIt) {
    struct Case {
        std::string keys;
        bool fired;
        Shown end;
    } cases[] = {
        {"66T ",
         true,
         {"menu 14 CT46827193: T", "erase aim 2,0 from 10,10", "battle 6 6 v 1: attacker wins"}},
        {"66C ", false, {"menu 14 CT46827193: C", "erase aim 2,0 from 10,10", "aim cancelled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        RecordedTurn turn;
        turn.put(10, 10, '.', 'a', 1, 0, 1);
        turn.put(12, 10, '.', 'i', 2, 0, 1);
        turn.roll_next({6, 6, 1});
        turn.view.press(c.keys);
        bool fired = false;
        EXPECT_FALSE(turn.ends_call([&] { fired = ranged_attack(turn.turn, 'a', 10, 10); }));
        EXPECT_EQ(fired, c.fired);
        // A step that offers the same keys moves only the cursor; only with
        // the target in range is T among the keys, and the menu drawn again.
        EXPECT_EQ(turn.view.shown,
                  joined({{"clear prompt", "aim 0,0", "menu 14 C46827193: 6",
                           "erase aim 0,0 from 10,10", "aim 1,0", "again C46827193: 6",
                           "erase aim 1,0 from 10,10", "clear prompt", "aim 2,0"},
                          c.end}));
        EXPECT_EQ(turn.cell_at(12, 10).unit, c.fired ? '-' : 'i');
    }
}
