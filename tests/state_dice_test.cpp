#include <gtest/gtest.h>

#include "door/call/text_convert.h"
#include "state/dice.h"

// Values from an independent model of the generator: seed := seed *
// 134775813 + 1 (mod 2^32), result = (seed >> 16) mod n.
TEST(Dice, GeneratorSequenceFromStart) {
    Dice dice;
    EXPECT_EQ(random_below(dice, 0), 0);  // n = 0 still steps the seed
    EXPECT_EQ(dice.seed, 1u);
    EXPECT_EQ(random_below(dice, 7), 5);  // 2056 mod 7
    EXPECT_EQ(dice.seed, 134775814u);
    EXPECT_EQ(random_below(dice, 1), 0);
    EXPECT_EQ(dice.seed, 3698175007u);

    dice = Dice{};
    const int expected[] = {0, 56, 29, 76, 86, 17, 85, 3, 95, 96};
    for (int value : expected) EXPECT_EQ(random_below(dice, 100), value);
}

// How many steps of the generator separate two seeds (small counts only).
static int steps_between(uint32_t from, uint32_t to) {
    for (int steps = 0; steps < 100; ++steps) {
        if (from == to) return steps;
        from = from * 134775813u + 1u;
    }
    return -1;
}

TEST(Dice, RollDiceTable) {
    struct Case {
        const char* expression;
        uint32_t seed;
        int16_t total;
        int draws;
    };
    const Case cases[] = {
        {"1d6", 0, 1, 1},
        {"3d10", 0, 18, 3},
        {"2D4", 12345, 7, 2},   // an upper-case letter works the same
        {"d20", 12345, 15, 1},  // letter first: one die
        {"2d", 12345, 5, 2},    // letter last: six-sided dice
        {"d", 0, 1, 1},         // the letter alone: one six-sided die
        {"20d6", 777, 79, 20},
        {"0d6", 5, 0, 0},  // no dice, no draw
        {"-2d6", 5, 0, 0},
        {"6", 5, -1, 0},  // no letter: -1 without a draw
        {"", 5, -1, 0},
        {"d3D", 9, 1, 1},  // the lower-case letter splits: one die of "3D" (not a number)
        {"xd6", 5, 0, 0},  // a count that is not a number rolls nothing
        {"2dx", 5, 2, 2},  // sides that are not a number: dice that show 1
        {"1d0", 5, 1, 1},
        {"40000d6", 5, 0, 0},  // out of 16-bit range: not a number
        {" 2d6", 5, 0, 0},
    };
    for (const Case& c : cases) {
        Dice dice;
        dice.seed = c.seed;
        EXPECT_EQ(roll_dice(dice, c.expression), c.total) << c.expression;
        EXPECT_EQ(steps_between(c.seed, dice.seed), c.draws) << c.expression;
    }
}

TEST(Dice, RollsStayInRange) {
    Dice dice;
    dice.seed = 42;
    for (int i = 0; i < 2000; ++i) {
        int16_t v = roll_dice(dice, "3d10");
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 30);
    }
}

TEST(Dice, ChosenValuesReplaceDrawsButTheSeedStepsOn) {
    Dice dice;
    dice.chosen = {5, 9, 2};
    EXPECT_EQ(random_below(dice, 6), 5);
    EXPECT_EQ(roll_dice(dice, "1d6"), 4);  // 9 modulo 6, plus 1
    EXPECT_EQ(random_below(dice, 0), 0);   // no range: the chosen 2 waits
    EXPECT_EQ(random_below(dice, 100), 2);
    // Past the chosen values the generator goes on from its fourth step.
    EXPECT_EQ(dice.seed, 870078620u);
    const int expected[] = {86, 17, 85};
    for (int value : expected) EXPECT_EQ(random_below(dice, 100), value);
}

TEST(Dice, SmallHelpers) {
    int16_t value = 10;
    add_to(value, -15);
    EXPECT_EQ(value, -5);
    value = 32767;
    add_to(value, 1);  // 16-bit numbers wrap
    EXPECT_EQ(value, -32768);

    EXPECT_EQ(upper_string("Sir Tharn-7 \xe9z"), "SIR THARN-7 \xe9Z");
    EXPECT_EQ(int_to_string(0), "0");
    EXPECT_EQ(int_to_string(-32768), "-32768");
    EXPECT_EQ(int_to_string(250), "250");
}
