#include <gtest/gtest.h>

#include "economy_test_support.h"
#include "state/world_gen.h"
#include "test_support.h"
#include "turns/economy.h"

namespace {

class Economy : public ::testing::Test, public EconomyWorld {
  protected:
    void SetUp() override {
        fake.install();
        player_slot(1).name = "ALICE";
        player_slot(1).status = "ACTIVE";
    }
    FakePlatform fake;
};

}  // namespace

TEST_F(Economy, MovesAndKeepYieldTables) {
    const std::string one = "OTaefiot", two = "GPSYbchk", three = "Wgw";
    for (char u : one) EXPECT_EQ(moves_for_unit(u), 1) << u;
    for (char u : two) EXPECT_EQ(moves_for_unit(u), 2) << u;
    for (char u : three) EXPECT_EQ(moves_for_unit(u), 3) << u;
    EXPECT_EQ(moves_for_unit('D'), 4);
    for (char u : std::string("-sZ!?\x01\xff", 7)) EXPECT_EQ(moves_for_unit(u), 0) << int(u);

    const int16_t rows[][2] = {{0, 5},    {19, 5},   {20, 7},    {49, 7},     {50, 10},
                               {99, 10},  {100, 12}, {249, 12},  {250, 15},   {499, 15},
                               {500, 18}, {999, 18}, {1000, 20}, {32767, 20}, {-1, 20}};
    for (const auto& row : rows) EXPECT_EQ(keep_yield(row[0]), row[1]) << row[0];
}

// A settlement's growth: its size div 100 plus 1, the water around it, and
// its owner's Mills around it times the multiplier for the Social level.
TEST_F(Economy, GrowthAndLocalProduction) {
    struct Case {
        int population;
        int social;
        int water;
        int own_mills;
        int16_t expected_population;
        int16_t expected_production;
    };
    const Case cases[] = {
        {50, 0, 0, 0, 51, 2},     // 50 + 0 + 1; production 51 div 20
        {50, 0, 3, 0, 54, 2},     // three water squares
        {150, 20, 0, 2, 154, 9},  // 150 + 2 + 2 Mills x 1; 2 from the Mills + 7
        {50, 49, 0, 1, 52, 3},    // Mill multiplier 1 up to Social 49
        {50, 50, 0, 1, 53, 3},    // 2 from 50
        {50, 249, 0, 1, 53, 3},   {50, 250, 0, 1, 55, 3},   // 4 from 250 to 499
        {50, 499, 0, 1, 55, 3},   {50, 500, 0, 1, 54, 3},   // 3 from 500 to 999
        {50, 999, 0, 1, 54, 3},   {50, 1000, 0, 1, 55, 3},  // 4 from 1000
        {50, 32767, 0, 1, 55, 3},
    };
    for (const Case& c : cases) {
        world = GameState{};
        player_slot(1).social = static_cast<int16_t>(c.social);
        settle(20, 20, 1, c.population);
        const int ring[8][2] = {{19, 19}, {20, 19}, {21, 19}, {19, 20},
                                {21, 20}, {19, 21}, {20, 21}, {21, 21}};
        int at = 0;
        for (int i = 0; i < c.water; ++i, ++at) cell_at(ring[at][0], ring[at][1]).terrain = '~';
        for (int i = 0; i < c.own_mills; ++i, ++at)
            place_unit(ring[at][0], ring[at][1], 1, '-', 'M');
        turn_start_economy(world, dice, 1, news);
        const MapCell& s = cell_at(20, 20);
        EXPECT_EQ(s.population, c.expected_population) << c.population << "/" << c.social;
        EXPECT_EQ(s.production, c.expected_production) << c.population << "/" << c.social;
    }
}

TEST_F(Economy, GroundAroundAddsProductionAndOnlyOwnMillsCount) {
    settle(20, 20, 1, 50);
    cell_at(19, 19).terrain = '#';
    cell_at(20, 19).terrain = 'X';
    place_unit(21, 19, 2, '-', 'M');  // another player's Mill
    place_unit(19, 20, 0, '-', 'M');  // nobody's Mill
    place_unit(21, 21, 1, '-', 'M');  // an own Mill: +1 production, +1 growth
    cell_at(19, 21).terrain = 'K';
    turn_start_economy(world, dice, 1, news);
    EXPECT_EQ(cell_at(20, 20).population, 52);
    EXPECT_EQ(cell_at(20, 20).production, 1 + 2 + 1 + 52 / 20);
}

// With a unit on the square the settlement cannot revolt, so only unrest
// shows: whether the Social level is below the threshold for the size.
TEST_F(Economy, UnrestThresholds) {
    struct Case {
        int population;
        int threshold;
    };
    const Case cases[] = {{1, 0},       {99, 0},      {100, 20},    {249, 20},
                          {250, 100},   {499, 100},   {500, 500},   {999, 500},
                          {1000, 1000}, {2499, 1000}, {2500, 2500}, {30000, 2500}};
    for (const Case& c : cases)
        for (int social : {c.threshold, c.threshold - 1}) {
            world = GameState{};
            player_slot(1).social = static_cast<int16_t>(social);
            settle(20, 20, 1, c.population).unit = 'i';
            cell_at(21, 20).terrain = '~';  // no spreading onto the neighbours
            turn_start_economy(world, dice, 1, news);
            bool shrank = cell_at(20, 20).population < c.population;
            EXPECT_EQ(shrank, social < c.threshold) << c.population << " at Social " << social;
        }
    // A negative population wants 2500; it does not grow either way.
    for (int social : {2500, 2499}) {
        world = GameState{};
        player_slot(1).social = static_cast<int16_t>(social);
        settle(20, 20, 1, -5).unit = 'i';
        turn_start_economy(world, dice, 1, news);
        EXPECT_EQ(cell_at(20, 20).population != -5, social < 2500) << social;
    }
}

// A Town of 150 under Social 10: unrest every turn (r = 20..39 percent), and
// on a 6 an unguarded Town leaves its owner before the unrest.
TEST_F(Economy, RevoltAndUnrest) {
    struct Case {
        int face;
        int r;  // the unrest draw, 20..39
        char unit;
        int owner_after;
        int16_t population_after;
    };
    const Case cases[] = {
        {6, 20, '-', 0, 150},  // revolts; nobody's settlement no longer suffers or grows
        {6, 20, 'i', 1, 122},  // guarded: 150 x 0.8 = 120, then grows by 2
        {6, 39, 'i', 1, 92},   // 150 x 0.61 = 91.5 -> 91, grows by 1
        {5, 25, '-', 1, 114},  // no revolt: 150 x 0.75 = 112.5 -> 112, grows by 2
        {1, 32, '-', 1, 103},  // 150 x 0.68 is 102 exactly, 101.99.. in double: 101, +2
    };
    for (const Case& c : cases) {
        world = GameState{};
        player_slot(1).social = 10;
        settle(20, 20, 1, 150).unit = c.unit;
        // The revolt die, then the unrest draw of 20.
        choose_draws({static_cast<uint16_t>(c.face - 1), static_cast<uint16_t>(c.r - 20)});
        turn_start_economy(world, dice, 1, news);
        EXPECT_EQ(cell_at(20, 20).owner, c.owner_after) << c.face << "/" << c.r;
        EXPECT_EQ(cell_at(20, 20).population, c.population_after) << c.face << "/" << c.r;
    }
}

// The revolt die is rolled for every square of the player, settlement or not,
// in column order.
TEST_F(Economy, EveryOwnedSquareRollsTheRevoltDie) {
    player_slot(1).social = 10;
    place_unit(10, 10, 1, 'k');
    settle(20, 20, 1, 150);
    next_dice({1, 6});
    turn_start_economy(world, dice, 1, news);
    EXPECT_EQ(cell_at(20, 20).owner, 0);
}

TEST_F(Economy, NegativeSocialMillMultiplierIsFour) {
    // Social -1 puts even a small settlement in unrest (r = 20: 50 -> 40).
    player_slot(1).social = -1;
    settle(20, 20, 1, 50).unit = 'i';
    place_unit(21, 20, 1, '-', 'M');
    // The settlement's revolt die shows 1 and its unrest draw is 0 (r = 20);
    // the Mill's square rolls too (a 1: it stays the player's) and is in
    // unrest with no one to lose.
    choose_draws({0, 0, 0, 0});
    turn_start_economy(world, dice, 1, news);
    EXPECT_EQ(cell_at(20, 20).population, 40 + 1 + 4);
}

// Above 250 a settlement spreads onto free land around it and adds to its
// own land around it; at exactly 250 it does not.
TEST_F(Economy, SpreadingAbove250) {
    for (int population : {250, 251}) {
        world = GameState{};
        player_slot(1).social = 100;
        settle(20, 20, 1, population);
        place_unit(19, 19, 1, 'i');      // own unit on empty land: becomes a settlement
        place_unit(20, 19, 2, 'k');      // an enemy unit: not claimed
        place_unit(21, 19, 0, 'k');      // nobody's unit: not claimed
        settle(19, 20, 0, 50, 's', 10);  // nobody's Village: not claimed
        cell_at(21, 20).terrain = '~';   // water: not claimed (and adds growth)
        // (19, 21), (20, 21), (21, 21) are free land.
        turn_start_economy(world, dice, 1, news);
        bool spreads = population > 250;
        EXPECT_EQ(cell_at(20, 20).population, population + 3 + 1 + (spreads ? 1 : 0));
        EXPECT_EQ(cell_at(19, 19).population, spreads ? 1 : 0);
        for (auto [x, y] : {std::pair{19, 21}, {20, 21}, {21, 21}}) {
            EXPECT_EQ(cell_at(x, y).owner, spreads ? 1 : 0) << x << "," << y;
            EXPECT_EQ(cell_at(x, y).population, spreads ? 1 : 0) << x << "," << y;
        }
        EXPECT_EQ(cell_at(20, 19).owner, 2);
        EXPECT_EQ(cell_at(20, 19).population, 0);
        EXPECT_EQ(cell_at(21, 19).owner, 0);
        EXPECT_EQ(cell_at(19, 20).owner, 0);
        EXPECT_EQ(cell_at(19, 20).population, 50);
        EXPECT_EQ(cell_at(21, 20).owner, 0);
        EXPECT_EQ(cell_at(22, 22).owner, 0);
    }
}

// The cap of 30,000 applies when a square is processed; a neighbour processed
// later (the next column) can still spread onto it.
TEST_F(Economy, PopulationCapAppliesOnce) {
    player_slot(1).social = 2500;
    settle(20, 20, 1, 29990);
    settle(21, 20, 1, 25000);
    turn_start_economy(world, dice, 1, news);
    EXPECT_EQ(cell_at(20, 20).population, 30000 + 25000 / 250);
    EXPECT_EQ(cell_at(21, 20).population, 25000 + 251 + 29990 / 250 + 100);
}

// Prices are paid after the turn's growth and income; a unit needs strictly
// more population than its price.
TEST_F(Economy, BuildPrices) {
    struct Case {
        char build;
        int population;  // before growth: the new population is this + 1
        int production;
        int pool;
        char unit_after;
        int16_t population_after;
        int16_t production_after;
        int16_t pool_after;
    };
    const Case cases[] = {
        {'i', 9, 5, 0, '-', 10, 5, 0},     // 10 people: no Infantry
        {'i', 10, 5, 0, 'i', 1, 0, 0},     // 11: Infantry, 1 left
        {'i', 10, 4, 0, '-', 11, 4, 0},    // one production short
        {'s', 10, 10, 0, 'S', 1, 0, 0},    // "s" builds Settlers
        {'D', 1, 50, 20, 'D', 1, 0, 0},    // a Drake: 2 people, 50 production, 20 pool
        {'D', 0, 50, 20, '-', 0, 50, 20},  // an empty square is no settlement
        {'D', 1, 49, 20, '-', 2, 49, 20}, {'D', 1, 50, 19, '-', 2, 50, 19},
        {'w', 20, 8, 3, 'w', 1, 1, 0},  // 21 people; production 8 + 21/20
        {'g', 50, 50, 0, 'g', 1, 2, 0},   {'h', 29, 35, 0, '-', 30, 36, 0},
        {'Z', 100, 0, 0, '-', 102, 5, 1},  // an unknown code builds nothing
        {'-', 100, 0, 0, '-', 102, 5, 1},
    };
    for (const Case& c : cases) {
        world = GameState{};
        player_slot(1).social = 20;  // no unrest at 100
        player_slot(1).arcane_pool = static_cast<int16_t>(c.pool);
        settle(20, 20, 1, c.population, c.build, c.production);
        turn_start_economy(world, dice, 1, news);
        const MapCell& s = cell_at(20, 20);
        std::string row = std::string(1, c.build) + " " + std::to_string(c.population);
        EXPECT_EQ(s.unit, c.unit_after) << row;
        EXPECT_EQ(s.population, c.population_after) << row;
        EXPECT_EQ(s.production, c.production_after) << row;
        EXPECT_EQ(player_slot(1).arcane_pool, c.pool_after) << row;
        EXPECT_EQ(s.moves, moves_for_unit(c.unit_after)) << row;
    }
}

TEST_F(Economy, UnitOnTheSquareBlocksTheBuild) {
    player_slot(1).social = 20;
    settle(20, 20, 1, 100, 'i', 50).unit = 'k';
    turn_start_economy(world, dice, 1, news);
    EXPECT_EQ(cell_at(20, 20).unit, 'k');
    EXPECT_EQ(cell_at(20, 20).production, 50 + 102 / 20);
    EXPECT_EQ(cell_at(20, 20).moves, 2);
}

TEST_F(Economy, StudyKeepsTheRemainder) {
    struct Case {
        char build;
        int production;
        int16_t PlayerSlot::*science;
        int16_t gained;
        int16_t production_after;
    };
    const Case cases[] = {
        {kBuildSocial, 27, &PlayerSlot::social, 2, 7}, {'!', 27, &PlayerSlot::military, 2, 7},
        {'?', 27, &PlayerSlot::arcane, 2, 7},          {'?', 9, &PlayerSlot::arcane, 0, 9},
        {'!', -27, &PlayerSlot::military, -2, -7},  // truncation toward zero
    };
    for (const Case& c : cases) {
        world = GameState{};
        player_slot(1).social = 100;                  // above any threshold used here
        settle(20, 20, 1, 9, c.build, c.production);  // grows to 10: no income
        int16_t before = player_slot(1).*c.science;
        turn_start_economy(world, dice, 1, news);
        EXPECT_EQ(player_slot(1).*c.science - before, c.gained) << c.production;
        EXPECT_EQ(cell_at(20, 20).production, c.production_after) << c.production;
    }
}

TEST_F(Economy, PoolIncomeFromPopulationAndKeeps) {
    place_unit(10, 10, 1, '-', 'K');
    place_unit(30, 30, 1, '-', 'K');
    place_unit(31, 30, 2, '-', 'K');  // not the player's
    settle(40, 40, 1, 299);           // grows to 302: 3 points
    player_slot(1).social = 100;
    turn_start_economy(world, dice, 1, news);
    EXPECT_EQ(player_slot(1).arcane_pool, 5 + 5 + 3);
}

// A player's first turn: the Village of 50 with Settlers on it.
TEST_F(Economy, FirstTurnVillage) {
    settle(20, 20, 1, 50, 's', 0).unit = 'S';
    cell_at(19, 20).terrain = '~';
    cell_at(20, 21).terrain = '~';
    turn_start_economy(world, dice, 1, news);
    const MapCell& s = cell_at(20, 20);
    EXPECT_EQ(s.population, 53);
    EXPECT_EQ(s.production, 2);
    EXPECT_EQ(s.unit, 'S');
    EXPECT_EQ(s.moves, 2);
    EXPECT_EQ(player_slot(1).arcane_pool, 0);
}

TEST_F(Economy, OnlyThePlayersSquaresChange) {
    generate_world(world, dice);
    settle(5, 5, 2, 300, 'i', 40).moves = 0;  // another player's Town
    place_unit(6, 6, 2, 'k').moves = 0;
    GameState before = world;
    uint32_t seed = dice.seed;
    turn_start_economy(world, dice, 1, news);
    EXPECT_TRUE(world == before);
    EXPECT_EQ(draws_since(seed), 0);  // no square of the player, no dice
}

TEST_F(Economy, UnitsGetTheirMovesAndEmptySquaresNone) {
    place_unit(10, 10, 1, 'D').moves = 0;
    place_unit(11, 10, 1, 'g', '~').moves = 1;
    place_unit(12, 10, 1, '-', 'K').moves = 7;
    place_unit(13, 10, 2, 'D').moves = 1;  // another player's unit keeps its moves
    next_dice({0, 0, 0});
    turn_start_economy(world, dice, 1, news);
    EXPECT_EQ(cell_at(10, 10).moves, 4);
    EXPECT_EQ(cell_at(11, 10).moves, 3);
    EXPECT_EQ(cell_at(12, 10).moves, 0);
    EXPECT_EQ(cell_at(13, 10).moves, 1);
}
