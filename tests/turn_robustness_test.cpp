// A save file is trusted but must never crash the game: worlds with any byte
// in any field (owners above 10, unknown codes, negative populations, odd
// slot states) run through whole visits and turns with random keys. Under
// the sanitizers this finds any out-of-range index or overflow.

#include <gtest/gtest.h>

#include <random>

#include "rules_fixture.h"
#include "turns/sign_in.h"
#include "turns/turn_driver.h"

namespace {

// Mostly the game's own values, with junk mixed in.
struct Junk {
    explicit Junk(uint32_t seed) : rng(seed) {}

    char pick(const std::string& choices) {
        return choices[std::uniform_int_distribution<size_t>(0, choices.size() - 1)(rng)];
    }
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
    bool chance(int percent) { return number(1, 100) <= percent; }
    int16_t value() {
        return static_cast<int16_t>(chance(80) ? number(-5, 3000) : number(-32768, 32767));
    }
    char any_byte() { return static_cast<char>(number(0, 255)); }
    char code(const std::string& usual) { return chance(90) ? pick(usual) : any_byte(); }

    std::mt19937 rng;
};

const std::string kUnits = "DGOPSTWYabcefghikotw----------------";
const std::string kTerrain = "..........~~~~##KM?X-";
const std::string kBuilds = std::string("sickeatbfwoWOPGYDThg!?-") + kBuildSocial;

void random_world(RulesCall& call, Junk& junk) {
    call.world = GameState{};
    for (int x = 1; x <= kMapSize; ++x)
        for (int y = 1; y <= kMapSize; ++y) {
            MapCell& cell = call.cell_at(x, y);
            cell.terrain = junk.code(kTerrain);
            cell.unit = junk.code(kUnits);
            cell.owner =
                static_cast<uint8_t>(junk.chance(90) ? junk.number(0, 4) : junk.number(0, 255));
            cell.population = junk.chance(70) ? 0 : junk.value();
            cell.production = junk.value();
            cell.cargo = junk.code("-----ikSaWD");
            cell.moves =
                static_cast<uint8_t>(junk.chance(90) ? junk.number(0, 4) : junk.number(0, 255));
            cell.build = junk.code(kBuilds);
        }
    const char* statuses[] = {"ACTIVE", "INACTIVE", "LOSER", "", "active", "\xff\xfe"};
    for (int n = 1; n <= kPlayerSlots; ++n) {
        PlayerSlot& slot = call.player_slot(n);
        slot.name = junk.chance(50) ? "none" : "P" + std::to_string(n);
        slot.status = statuses[junk.number(0, 5)];
        slot.social = junk.value();
        slot.military = junk.value();
        slot.arcane = junk.value();
        slot.arcane_pool = junk.value();
        slot.turns_left = junk.value();
        for (uint16_t& part : slot.last_played) part = static_cast<uint16_t>(junk.number(0, 65535));
    }
}

std::string random_keys(Junk& junk, int count) {
    std::string keys;
    for (int i = 0; i < count; ++i)
        keys += junk.chance(95) ? junk.pick("78946123FLBDSYNCMQTUIKAEGWOPRH \r") : junk.any_byte();
    return keys;
}

}  // namespace

TEST(Robustness, RandomWorldsSurviveWholeTurns) {
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        RulesCall call(seed % 2 == 0 ? Screen::kRip : Screen::kAnsi);
        Junk junk(seed);
        random_world(call, junk);
        int16_t player = static_cast<int16_t>(junk.number(1, kPlayerSlots));
        PlayerSlot& slot = call.player_slot(player);
        slot.status = "ACTIVE";
        slot.arcane = static_cast<int16_t>(junk.number(0, 3000));
        slot.arcane_pool = static_cast<int16_t>(junk.number(0, 12000));
        call.dice.seed = seed;
        call.keys(random_keys(junk, 400));
        Turn turn{*call.view, call.world, call.dice, call.news, player};
        call.ends_call([&] { take_turn(turn); });
    }
}

TEST(Robustness, RandomWorldsSurviveSignIn) {
    for (uint32_t seed = 100; seed < 124; ++seed) {
        SCOPED_TRACE(seed);
        RulesCall call(seed % 2 == 0 ? Screen::kRip : Screen::kAnsi);
        Junk junk(seed);
        random_world(call, junk);
        const char* names[] = {"P3", "none", "New Caller", "p7", ""};
        call.session.call.user_name = names[junk.number(0, 4)];
        call.dice.seed = seed;
        call.keys(random_keys(junk, 200));
        int16_t player = 0;
        call.ends_call([&] {
            player = enter_game(call.session, call.world, call.dice, call.news, *platform.clock);
        });
        EXPECT_GE(player, 0);
        EXPECT_LE(player, kPlayerSlots);
    }
}
