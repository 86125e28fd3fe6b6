#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "state/dice.h"
#include "state/game_state.h"
#include "state/world_gen.h"
#include "test_support.h"

// The world made from seed 0 is the world of every fresh installation. Its
// dump in tests/data/world_seed0.txt guards the generator and the random
// sequence together. When a change to either is meant, regenerate it:
//   THARNWOLD_REGENERATE=1 build/tests/tharnwold_tests --gtest_filter=World.SeedZeroDump

namespace {

std::string world_dump(TestWorld& test) {
    std::ostringstream out;
    out << "terrain, one row per y from 1 to 50, x from 1 to 50 across\n";
    for (int y = 1; y <= kMapSize; ++y) {
        for (int x = 1; x <= kMapSize; ++x) out << test.cell_at(x, y).terrain;
        out << '\n';
    }
    out << "settlements, x y population production build, in column order\n";
    for (int x = 1; x <= kMapSize; ++x)
        for (int y = 1; y <= kMapSize; ++y) {
            const MapCell& c = test.cell_at(x, y);
            if (c.population != 0)
                out << x << ' ' << y << ' ' << c.population << ' ' << c.production << ' ' << c.build
                    << '\n';
        }
    out << "seed after generation " << test.dice.seed << '\n';
    return out.str();
}

const std::string kDumpPath = std::string(THARNWOLD_SOURCE_DIR) + "/tests/data/world_seed0.txt";

}  // namespace

TEST(World, SeedZeroDump) {
    TestWorld test;
    generate_world(test.world, test.dice);
    std::string dump = world_dump(test);
    if (std::getenv("THARNWOLD_REGENERATE") != nullptr) {
        std::ofstream(kDumpPath, std::ios::binary) << dump;
        GTEST_SKIP() << "wrote " << kDumpPath;
    }
    std::ifstream in(kDumpPath, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << kDumpPath;
    std::stringstream committed;
    committed << in.rdbuf();
    EXPECT_TRUE(bytes_equal(committed.str(), dump));
}

// Across many seeds: the outer ring keeps the base terrain, only the
// generator's own terrains appear, and the settlements are distinct unowned
// Villages on land inside 11..40.
TEST(World, InvariantsOverManySeeds) {
    TestWorld test;
    for (uint32_t seed = 0; seed < 300; ++seed) {
        test.world = GameState{};
        test.world.map[0][0].unit = 'D';  // leftovers of an earlier game are wiped
        test.world.players[3].name = "OLD";
        test.dice.seed = seed * 2654435761u;
        generate_world(test.world, test.dice);
        char base = test.cell_at(1, 1).terrain;
        ASSERT_TRUE(base == '.' || base == '~');
        int settlements = 0;
        for (int x = 1; x <= kMapSize; ++x)
            for (int y = 1; y <= kMapSize; ++y) {
                const MapCell& c = test.cell_at(x, y);
                bool ring = x == 1 || y == 1 || x == kMapSize || y == kMapSize;
                if (ring) {
                    ASSERT_EQ(c.terrain, base) << seed << " at " << x << "," << y;
                }
                ASSERT_TRUE(c.terrain == '.' || c.terrain == '~' || c.terrain == '#');
                ASSERT_EQ(c.unit, '-');
                ASSERT_EQ(c.owner, 0);
                if (c.population == 0) {
                    ASSERT_EQ(c.build, '-');
                    continue;
                }
                ++settlements;
                ASSERT_TRUE(x >= 11 && x <= 40 && y >= 11 && y <= 40) << x << "," << y;
                ASSERT_EQ(c.terrain, '.');
                ASSERT_EQ(c.population, 50);
                ASSERT_EQ(c.production, 10);
                ASSERT_EQ(c.build, 's');
            }
        // One square holds one settlement, so the count is the number rolled.
        ASSERT_GE(settlements, 2) << seed;
        ASSERT_LE(settlements, 40) << seed;
        for (const PlayerSlot& slot : test.world.players) ASSERT_TRUE(slot == PlayerSlot{});
    }
}

TEST(World, PaintBlockStopsShortOfTheOuterRing) {
    TestWorld test;
    paint_block(test.world, '#', 2, 49, 3);
    int painted = 0;
    for (int x = 1; x <= kMapSize; ++x)
        for (int y = 1; y <= kMapSize; ++y)
            if (test.cell_at(x, y).terrain == '#') {
                ++painted;
                EXPECT_TRUE(x >= 2 && x <= 5 && y >= 46 && y <= 49) << x << "," << y;
            }
    EXPECT_EQ(painted, 16);
    paint_block(test.world, '~', 20, 20, -1);  // a negative radius paints nothing
    paint_block(test.world, '~', -30, 20, 4);  // nor does a block wholly off the map
    EXPECT_EQ(test.cell_at(20, 20).terrain, '.');
    paint_block(test.world, '~', 20, 20, 0);
    EXPECT_EQ(test.cell_at(20, 20).terrain, '~');
    EXPECT_EQ(test.cell_at(21, 20).terrain, '.');
}
