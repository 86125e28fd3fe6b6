#include <gtest/gtest.h>

#include <random>

#include "state/game_state.h"
#include "test_support.h"
#include "turns/economy.h"

// A save file may hold anything: owners above 10, negative or huge numbers,
// codes the game never writes. Random images, half of their squares made
// plausible so that the economy's paths are taken, go through loading and a
// turn start of every player; the sanitizer build turns any out-of-range
// index or undefined arithmetic into a failure.

namespace {

std::string random_image(std::mt19937& random) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::string image(kGameStateBytes, '\0');
    for (char& c : image) c = static_cast<char>(byte(random));
    const std::string terrains = ".~#KMX?-";
    const std::string units = "-DGOPSTWYabcefghikotw";
    const std::string builds = "sickhetabfwoWOPGYDTg\x01!?-";
    for (int at = 0; at < kMapSize * kMapSize * kMapCellBytes; at += kMapCellBytes) {
        if (byte(random) < 128) continue;
        image[at] = terrains[byte(random) % terrains.size()];
        image[at + 1] = units[byte(random) % units.size()];
        image[at + 2] = static_cast<char>(byte(random) % 12);
        if (byte(random) < 200) image[at + 4] = static_cast<char>(byte(random) % 4);  // small sizes
        image[at + 9] = builds[byte(random) % builds.size()];
    }
    return image;
}

}  // namespace

TEST(EconomyFuzz, RandomSaveFilesSurviveEveryPlayersTurnStart) {
    FakePlatform fake;
    fake.install();
    TestWorld test;
    std::mt19937 random(20261218);
    for (int round = 0; round < 300; ++round) {
        std::string image = random_image(random);
        ASSERT_TRUE(deserialise_game(image, test.world));
        GameState loaded = test.world;
        GameState again;
        ASSERT_TRUE(deserialise_game(serialise_game(loaded), again));
        ASSERT_TRUE(again == loaded) << round;
        for (int16_t player = 1; player <= kPlayerSlots; ++player)
            turn_start_economy(test.world, test.dice, player, test.news);
        // An owner outside 1..10 takes no turn: its units keep the moves the
        // file gave them unless an event removed or converted them.
        for (int x = 1; x <= kMapSize; ++x)
            for (int y = 1; y <= kMapSize; ++y) {
                const MapCell& cell = test.cell_at(x, y);
                const MapCell& before = loaded.map[x - 1][y - 1];
                if (before.owner > kPlayerSlots && cell.owner == before.owner &&
                    cell.unit == before.unit) {
                    ASSERT_EQ(cell.moves, before.moves) << round;
                }
            }
    }
}
