// The dice contest on the battle screen and silently, and what a melee
// attack does to the two squares.

#include <gtest/gtest.h>

#include "rules/melee.h"
#include "rules_fixture.h"

// Upper and lower case are different units: 'G' rolls 2 and 2, 'g' 3 and 2. The digits '1' to '3'
// attack with that many dice and defend with one. The last rows, from '-' on, have no entry of
// their own and get one die each way, '\0' and the negative '\xC8' included.
TEST(Melee, DiceTablesWithTheirAnyOtherRows) {
    struct Case {
        char unit;
        int attack, defence;
    };
    const Case cases[] = {
        {'D', 2, 2}, {'G', 2, 2}, {'O', 3, 3},  {'P', 3, 2},    {'S', 1, 1}, {'T', 1, 1},
        {'W', 3, 1}, {'Y', 2, 2}, {'a', 2, 1},  {'b', 3, 1},    {'c', 2, 1}, {'e', 3, 1},
        {'f', 1, 2}, {'g', 3, 2}, {'h', 2, 1},  {'i', 1, 1},    {'k', 2, 2}, {'o', 3, 3},
        {'t', 3, 1}, {'w', 2, 1}, {'1', 1, 1},  {'2', 2, 1},    {'3', 3, 1}, {'-', 1, 1},
        {'Z', 1, 1}, {'4', 1, 1}, {'\0', 1, 1}, {'\xC8', 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(attack_dice(c.unit), c.attack) << c.unit;
        EXPECT_EQ(defence_dice(c.unit), c.defence) << c.unit;
    }
}

// The shown contest runs through resolve_battle with a whole turn, the silent one through
// silent_battle with nothing but the dice. They are kept apart because they count Paladins
// differently.
enum class Contest { kShown, kSilent };

// `faces` must hold as many dice as the contest draws, because the test also checks the number
// drawn. `why` is printed on failure to tell the rows apart.
struct ContestCase {
    Contest kind;
    char attacker, defender;
    std::vector<int> faces;  // every die drawn: attack dice first, then defence dice
    bool attacker_wins;
    const char* why;
};

// The higher sum wins and a tie goes to the defender. On screen a Paladin's die counts one more
// but stops at 6, so 6, 6, 5 makes 18. Silently there is no such stop and three sixes make 21. A
// silent Paladin also defends with one die, not the two of the dice table: a 4 counts 5 and loses
// to a 6.
TEST(Melee, ContestsForFixedDice) {
    const ContestCase cases[] = {
        {Contest::kShown, 'i', 'O', {6, 1, 1, 1}, true, "6 beats 3"},
        {Contest::kShown, 'i', 'O', {6, 2, 2, 1}, true, "6 beats 5"},
        {Contest::kShown, 'i', 'O', {6, 2, 2, 2}, false, "a tie loses"},
        {Contest::kShown, 'i', 'O', {4, 1, 1, 1}, true, "4 beats 3"},
        {Contest::kShown, 'i', 'O', {4, 1, 1, 2}, false, "4 against 4"},
        {Contest::kShown, 'O', 'o', {4, 1, 2, 3, 2, 2}, false, "7 against 7"},
        {Contest::kShown, 'P', 'O', {6, 6, 6, 6, 6, 6}, false, "shown blessing: a 6 stays 6"},
        {Contest::kShown, 'P', 'O', {6, 6, 5, 6, 6, 6}, false, "5 counts 6: 18 against 18"},
        {Contest::kShown, 'P', 'O', {6, 6, 5, 6, 6, 5}, true, "18 against 17"},
        {Contest::kShown, 'k', 'P', {6, 4, 4, 4}, false, "a defending Paladin's 4s count 5"},
        {Contest::kShown, 'k', 'P', {6, 5, 4, 4}, true, "11 against 10"},
        {Contest::kSilent, 'P', 'O', {6, 6, 6, 6, 6, 6}, true, "silent blessing: 21 against 18"},
        {Contest::kSilent, 'i', 'P', {6, 6}, false, "a silent Paladin's 6 counts 7"},
        {Contest::kSilent, 'i', 'P', {6, 4}, true, "silent Paladins defend with one die"},
        {Contest::kSilent, '3', 'P', {1, 1, 1, 2}, false, "one die plus 1 holds a strike of 3"},
        {Contest::kSilent, '3', 'P', {1, 1, 2, 2}, true, "a strike of 4 beats 3"},
        {Contest::kSilent, '3', 'k', {2, 2, 2, 3, 3}, false, "strike 6 against 6"},
        {Contest::kSilent, '3', 'k', {2, 2, 3, 3, 3}, true, "strike 7 against 6"},
        {Contest::kSilent, '1', 'o', {6, 1, 1, 1}, true, "a strike of one die"},
        {Contest::kShown, 'Z', '\xC8', {2, 1}, true, "unknown codes roll one die each"},
        {Contest::kSilent, '-', 'Q', {1, 1}, false, "unknown codes tie"},
    };
    for (const ContestCase& c : cases) {
        RulesCall call;
        call.roll_next(c.faces);
        // Taken after the faces are set and before the contest, this is the point the count of
        // draws is replayed from.
        uint32_t start = call.dice.seed;
        // The key is for the shown battle; silent_battle gets no turn to read it from.
        call.keys(" ");
        bool won = c.kind == Contest::kShown ? resolve_battle(call.turn, c.attacker, c.defender)
                                             : silent_battle(call.dice, c.attacker, c.defender);
        EXPECT_EQ(won, c.attacker_wins) << c.why;
        // Exactly the contest's dice were drawn, no more.
        uint32_t after = call.dice.seed;
        // The seed moves on with each draw. Going back to the start and drawing once per listed
        // face must land on the seed the contest left; a die too many or too few would not.
        call.dice.seed = start;
        for (size_t i = 0; i < c.faces.size(); ++i) random_below(call.dice, 6);
        EXPECT_EQ(call.dice.seed, after) << c.why;
    }
}

// The Knight rolls two dice, 6 + 6 = 12, against the Infantry's single 1. The winner moves in and
// the town's population, production and build pass to the new owner unchanged, so the Calvary
// under way is now player 1's.
TEST(Melee, CapturingATownByForce) {
    RulesCall call;
    call.put(10, 10, '.', 'k', 1, 0, 1);
    MapCell& town = call.put(11, 10, '.', 'i', 2, 150, 1);
    town.production = 20;
    town.build = 'c';
    call.roll_next({6, 6, 1});
    call.keys(" ");
    int16_t x = 10, y = 10;
    attack_square(call.turn, x, y, 11, 10);
    // The coordinates still name the square attacked from, although the unit now stands on
    // (11,10). move_unit, in contrast, advances them.
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
    const MapCell& taken = call.cell_at(11, 10);
    EXPECT_EQ(taken.unit, 'k');
    EXPECT_EQ(taken.owner, 1);
    EXPECT_EQ(taken.moves, 0);
    EXPECT_EQ(taken.population, 150);
    EXPECT_EQ(taken.production, 20);
    EXPECT_EQ(taken.build, 'c');
    const MapCell& left = call.cell_at(10, 10);
    // The square left behind is open land without population, so it loses its owner along with the
    // unit.
    EXPECT_EQ(left.unit, '-');
    EXPECT_EQ(left.owner, 0);
    EXPECT_EQ(left.moves, 0);
}

TEST(Melee, ShipsInBattleKeepOrLoseTheirLoads) {
    {
        // A loaded Galleon that loses at sea is gone with its cargo.
        RulesCall call;
        call.put(10, 10, '~', 'g', 1, 0, 2).cargo = 'k';
        call.put(11, 10, '~', 'h', 2, 0, 2).cargo = 'i';
        // The Galleon attacks with three dice and the Ship defends with one: 3 against 6.
        call.roll_next({1, 1, 1, 6});
        call.keys(" ");
        int16_t x = 10, y = 10;
        attack_square(call.turn, x, y, 11, 10);
        // Whole cells are compared so that no leftover slips by: unit, owner, cargo and moves are
        // all gone from the loser's square. The Ship keeps its own cargo and both its moves, since
        // defending costs none.
        EXPECT_EQ(call.cell_at(10, 10), (MapCell{'~', '-', 0, 0, 0, '-', 0, '-'}));
        EXPECT_EQ(call.cell_at(11, 10), (MapCell{'~', 'h', 2, 0, 0, 'i', 2, '-'}));
    }
    {
        // A Galleon that sinks a loaded Ship takes its square with its own load.
        RulesCall call;
        call.put(10, 10, '~', 'g', 1, 0, 2).cargo = 'k';
        call.put(11, 10, '~', 'h', 2, 0, 2).cargo = 'i';
        call.roll_next({6, 6, 6, 1});
        call.keys(" ");
        int16_t x = 10, y = 10;
        attack_square(call.turn, x, y, 11, 10);
        EXPECT_EQ(call.cell_at(10, 10), (MapCell{'~', '-', 0, 0, 0, '-', 0, '-'}));
        // The cargo is the Galleon's 'k', not the sunken Ship's 'i'. Its moves drop from 2 to 0:
        // an attack uses up all that are left, not just one.
        EXPECT_EQ(call.cell_at(11, 10), (MapCell{'~', 'g', 1, 0, 0, 'k', 0, '-'}));
    }
}

// The attacker's two ones lose to 18. On 'X' a lost battle differs from a plain move: move_unit
// clears the owner of an empty 'X' square, the battle leaves it.
TEST(Melee, ALosingAttackerLeavesKeepsAndSettlementsTheirOwners) {
    for (char terrain : {'K', 'M', '?', 'X'}) {
        RulesCall call;
        call.put(10, 10, terrain, 'G', 1, 0, 1);
        call.put(10, 11, '.', 'O', 2, 0, 1);
        call.roll_next({1, 1, 6, 6, 6});
        call.keys(" ");
        int16_t x = 10, y = 10;
        attack_square(call.turn, x, y, 10, 11);
        EXPECT_EQ(call.cell_at(10, 10).unit, '-');
        // A battle clears the owner only of empty open land and water.
        EXPECT_EQ(call.cell_at(10, 10).owner, 1) << terrain;
        EXPECT_EQ(call.cell_at(10, 11).moves, 1);  // the defender keeps its moves
    }
    RulesCall call;
    // This is open land, but its population of 30 makes it a settlement, so player 1 still owns it
    // after the Infantry is lost.
    call.put(10, 10, '.', 'i', 1, 30, 1);
    call.put(10, 11, '.', 'O', 2, 0, 1);
    call.roll_next({1, 6, 6, 6});
    call.keys(" ");
    int16_t x = 10, y = 10;
    attack_square(call.turn, x, y, 10, 11);
    EXPECT_EQ(call.cell_at(10, 10).owner, 1);
    EXPECT_EQ(call.cell_at(10, 10).population, 30);
}
