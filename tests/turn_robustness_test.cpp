// A save file is trusted but must never crash the game: worlds with any byte
// in any field (owners above 10, unknown codes, negative populations, odd
// slot states) run through whole visits and turns with random keys. Under
// the sanitizers this finds any out-of-range index or overflow; in every
// build the world a turn leaves must still make a sound save.

#include <gtest/gtest.h>

#include <array>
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

// What a turn of `player` (0: none was played) may leave of the world that
// was `before`: a save of the file's exact size that reads back as the world
// (no name or state grown past its field), squares that changed hands belong
// to the player or to nobody, no other player holds more squares than
// before, no other player's slot changed but for its Social level (an
// Enrage spell), and at most one free slot was taken.
void expect_sound_save(const GameState& before, const GameState& after, int16_t player) {
    const std::string bytes = serialise_game(after);
    EXPECT_EQ(bytes.size(), static_cast<size_t>(kGameStateBytes));
    GameState read_back;
    ASSERT_TRUE(deserialise_game(bytes, read_back));
    EXPECT_TRUE(read_back == after) << "the save does not read back as the world";

    std::array<int, 256> held_before{}, held_after{};
    for (int x = 1; x <= kMapSize; ++x)
        for (int y = 1; y <= kMapSize; ++y) {
            const MapCell& was = cell_at(before, x, y);
            const MapCell& now = cell_at(after, x, y);
            ++held_before[was.owner];
            ++held_after[now.owner];
            if (now.owner != was.owner) {
                EXPECT_TRUE(now.owner == 0 || now.owner == player)
                    << "square " << x << "," << y << " went to " << int{now.owner};
            }
        }
    for (int owner = 1; owner < 256; ++owner) {
        if (owner == player) continue;
        EXPECT_LE(held_after[owner], held_before[owner]) << "owner " << owner;
    }

    int taken = 0;
    for (int n = 1; n <= kPlayerSlots; ++n) {
        const PlayerSlot& was = player_slot(before, n);
        const PlayerSlot& now = player_slot(after, n);
        EXPECT_LE(now.name.size(), static_cast<size_t>(kPlayerNameWidth));
        EXPECT_LE(now.status.size(), static_cast<size_t>(kPlayerStatusWidth));
        if (was.name == "none" && now.name != "none") ++taken;
        if (n == player) continue;
        // Another player's slot: only an Enrage spell changes it, by its Social level.
        PlayerSlot kept = now;
        kept.social = was.social;
        EXPECT_TRUE(kept == was) << "slot " << n << " changed";
    }
    EXPECT_LE(taken, 1);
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
        const GameState before = call.world;
        Turn turn{*call.view, call.world, call.dice, call.news, player};
        call.ends_call([&] { take_turn(turn); });
        expect_sound_save(before, call.world, player);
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
        const GameState before = call.world;
        call.ends_call([&] {
            player = enter_game(call.session, call.world, call.dice, call.news, *platform.clock);
        });
        EXPECT_GE(player, 0);
        EXPECT_LE(player, kPlayerSlots);
        // A call that ended in the turn returned no slot: the caller's is the one
        // that holds the name now.
        expect_sound_save(before, call.world, find_player(call.world, call.session.call.user_name));
    }
}
