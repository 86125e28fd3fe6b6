#include <gtest/gtest.h>

#include "economy_test_support.h"
#include "test_support.h"
#include "turns/economy.h"
#include "turns/random_events.h"

namespace {

class RandomEvents : public ::testing::Test, public EconomyWorld {
  protected:
    void SetUp() override { fake.install(); }
    // The news the events told, as EVENTS.DAT would get it.
    std::string told() const { return news_file_bytes(news); }
    FakePlatform fake;
};

const char* const kOgre = "  An Ogre Rebels!\r\n";
const char* const kConverted = "  An Army is Converted!\r\n";
const char* const kWolf = "  An Army cowers before a Dire Wolf!\r\n";
const char* const kDrake = "  An Army cowers before a Drake!\r\n";

}  // namespace

TEST_F(RandomEvents, OgresDesertOnAOne) {
    for (int face = 1; face <= 6; ++face) {
        world = GameState{};
        place_unit(10, 10, 1, 'o').moves = 1;
        MapCell& keep = place_unit(20, 20, 1, 'o', 'K');
        keep.moves = 1;
        place_unit(21, 20, 2, 'i');  // Ogres never touch an enemy
        next_dice({face, face});
        random_events(world, dice, 1, news);
        bool deserts = face == 1;
        EXPECT_EQ(cell_at(10, 10).unit, deserts ? '-' : 'o');
        EXPECT_EQ(cell_at(10, 10).owner, deserts ? 0 : 1);  // empty land is left to nobody
        EXPECT_EQ(cell_at(10, 10).moves, deserts ? 0 : 1);
        EXPECT_EQ(cell_at(20, 20).unit, deserts ? '-' : 'o');
        EXPECT_EQ(cell_at(20, 20).owner, 1);  // a Keep stays its owner's
        EXPECT_EQ(cell_at(21, 20).unit, 'i');
    }
    EXPECT_TRUE(bytes_equal(std::string(kOgre) + kOgre, told()));
}

TEST_F(RandomEvents, PaladinsConvertEnemyUnitsWithTheirCity) {
    place_unit(10, 10, 1, 'P');
    MapCell& city = settle(11, 10, 2, 120, 'i', 7);
    city.unit = 'k';
    city.moves = 2;
    place_unit(9, 9, 0, 'a');  // nobody's unit is an enemy too
    place_unit(11, 11, 2, 'c');
    // Rolls in neighbourhood order: (9, 9), (11, 10), (11, 11).
    next_dice({1, 1, 2});
    random_events(world, dice, 1, news);
    EXPECT_EQ(cell_at(9, 9).owner, 1);
    EXPECT_EQ(cell_at(11, 10).owner, 1);
    EXPECT_EQ(cell_at(11, 10).unit, 'k');
    EXPECT_EQ(cell_at(11, 10).moves, 2);
    EXPECT_EQ(cell_at(11, 10).population, 120);
    EXPECT_EQ(cell_at(11, 10).build, 'i');
    EXPECT_EQ(cell_at(11, 11).owner, 2);
    EXPECT_TRUE(bytes_equal(std::string(kConverted) + kConverted, told()));
}

TEST_F(RandomEvents, DireWolvesFrightenOnAOne) {
    place_unit(10, 10, 1, 'W');
    MapCell& ship = place_unit(9, 10, 2, 'T', '~');
    ship.cargo = 'i';
    ship.moves = 1;
    place_unit(10, 11, 2, 'k', 'M');  // a Mill keeps its owner
    place_unit(11, 11, 2, 'i');       // survives its roll
    next_dice({1, 1, 4});
    random_events(world, dice, 1, news);
    EXPECT_EQ(cell_at(9, 10).unit, '-');
    EXPECT_EQ(cell_at(9, 10).moves, 0);
    EXPECT_EQ(cell_at(9, 10).owner, 0);    // empty water: nobody's
    EXPECT_EQ(cell_at(9, 10).cargo, 'i');  // the cargo is not touched
    EXPECT_EQ(cell_at(10, 11).unit, '-');
    EXPECT_EQ(cell_at(10, 11).owner, 2);
    EXPECT_EQ(cell_at(11, 11).unit, 'i');
    EXPECT_TRUE(bytes_equal(std::string(kWolf) + kWolf, told()));
}

TEST_F(RandomEvents, DrakeFrightensOnOneToThree) {
    place_unit(10, 10, 1, 'D');
    place_unit(9, 9, 2, 'i');
    settle(9, 11, 3, 60).unit = 'k';  // a city keeps its owner
    place_unit(11, 10, 2, 'a', '#');  // so does impassable ground
    place_unit(11, 11, 2, 'c');
    next_dice({3, 2, 1, 4});  // in neighbourhood order
    random_events(world, dice, 1, news);
    EXPECT_EQ(cell_at(9, 9).unit, '-');
    EXPECT_EQ(cell_at(9, 9).owner, 0);
    EXPECT_EQ(cell_at(9, 11).unit, '-');
    EXPECT_EQ(cell_at(9, 11).owner, 3);
    EXPECT_EQ(cell_at(9, 11).population, 60);
    EXPECT_EQ(cell_at(11, 10).unit, '-');
    EXPECT_EQ(cell_at(11, 10).owner, 2);
    EXPECT_EQ(cell_at(11, 11).unit, 'c');
    EXPECT_TRUE(bytes_equal(std::string(kDrake) + kDrake + kDrake, told()));
}

TEST_F(RandomEvents, OuterRingIsNeverASource) {
    for (auto [x, y] : {std::pair{1, 10}, {50, 10}, {10, 1}, {10, 50}}) {
        world = GameState{};
        place_unit(x, y, 1, 'D');
        for (int nx = x - 1; nx <= x + 1; ++nx)
            for (int ny = y - 1; ny <= y + 1; ++ny)
                if (on_map(nx, ny) && (nx != x || ny != y)) place_unit(nx, ny, 2, 'i');
        place_unit(x, y, 1, 'o');
        uint32_t seed = dice.seed;
        random_events(world, dice, 1, news);
        EXPECT_EQ(draws_since(seed), 0) << x << "," << y;
    }
    // From inside, a unit on the ring can be frightened.
    world = GameState{};
    place_unit(2, 2, 1, 'D');
    place_unit(1, 1, 2, 'i');
    next_dice({1});
    random_events(world, dice, 1, news);
    EXPECT_EQ(cell_at(1, 1).unit, '-');
    EXPECT_TRUE(bytes_equal(kDrake, told()));
}

// The pass runs on the live map: a Drake converted early in the pass
// frightens an enemy when its own square comes up.
TEST_F(RandomEvents, ConvertedUnitActsLaterInThePass) {
    place_unit(10, 10, 1, 'P');
    place_unit(11, 11, 2, 'D');
    place_unit(12, 12, 2, 'i');
    next_dice({1, 2});
    random_events(world, dice, 1, news);
    EXPECT_EQ(cell_at(11, 11).owner, 1);
    EXPECT_EQ(cell_at(12, 12).unit, '-');
    EXPECT_TRUE(bytes_equal(std::string(kConverted) + kDrake, told()));
}

TEST_F(RandomEvents, OtherUnitsCauseNothing) {
    place_unit(10, 10, 1, 'k');
    place_unit(11, 10, 2, 'i');
    place_unit(20, 20, 2, 'D');  // an enemy Drake does nothing on this player's turn
    place_unit(21, 20, 1, 'i');
    uint32_t seed = dice.seed;
    random_events(world, dice, 1, news);
    EXPECT_EQ(draws_since(seed), 0);
    EXPECT_TRUE(news.lines.empty());
}

// The economy ends with the events: here a Drake built this turn.
TEST_F(RandomEvents, RunAtTheEndOfTheEconomy) {
    MapCell& s = settle(20, 20, 1, 1, 'D', 50);
    player_slot(1).arcane_pool = 20;
    place_unit(21, 20, 2, 'i', '~');
    next_dice({0, 1});  // the unrest roll of the settlement, then the Drake's
    turn_start_economy(world, dice, 1, news);
    EXPECT_EQ(s.unit, 'D');
    EXPECT_EQ(cell_at(21, 20).unit, '-');
    EXPECT_TRUE(bytes_equal(kDrake, told()));
}
