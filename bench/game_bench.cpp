// The game's heavier operations: world generation, the turn-start economy on
// a map that one player owns entirely, a full redraw of the map window in each
// form, and saving and loading the world.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "door/call/call_info.h"
#include "door/io/caller_line.h"
#include "door/platform/fake_platform.h"
#include "door/session.h"
#include "present/map_view.h"
#include "state/dice.h"
#include "state/game_state.h"
#include "state/news_log.h"
#include "state/world_gen.h"
#include "turns/economy.h"

namespace {

// A world as a first start makes it.
void fresh_world(GameState& game) {
    // Callers pass the same object again and again, so it is reset first and nothing of the last
    // world is left under the new one.
    game = GameState{};
    Dice dice;
    generate_world(game, dice);
}

// Every square owned by player 1: land settlements of assorted sizes, some
// water, mills and keeps, units on a third of the squares.
void realm_of_one_player(GameState& game) {
    fresh_world(game);
    for (int x = 1; x <= kMapSize; ++x)
        for (int y = 1; y <= kMapSize; ++y) {
            MapCell& cell = cell_at(game, x, y);
            cell.owner = 1;
            // The tests run in order and the first match wins: (1,13) is water because 14 divides
            // by 7, though its product divides by 13; (2,13) is 'M', (1,17) is 'K'.
            cell.terrain = (x + y) % 7 == 0    ? '~'
                           : (x * y) % 13 == 0 ? 'M'
                           : (x * y) % 17 == 0 ? 'K'
                                               : '.';
            // The remainder keeps this within 0 to 1199, which fits int16_t: (1,1) gives 48, and
            // (30,10) wraps from 1220 to 20.
            cell.population =
                cell.terrain == '.' ? static_cast<int16_t>((x * 37 + y * 11) % 1200) : 0;
            cell.unit = (x + 2 * y) % 3 == 0 ? 'i' : '-';
            // The index runs from 0 to 5, so the string's closing NUL is never picked; water
            // squares get a build too.
            cell.build = "sickea"[(x + y) % 6];
        }
    player_slot(game, 1).social = 120;
}

}  // namespace

static void world_generation(benchmark::State& state) {
    GameState game;
    for (auto _ : state) fresh_world(game);
}
BENCHMARK(world_generation);

static void turn_start_economy_full_map(benchmark::State& state) {
    GameState game;
    Dice dice;
    NewsLog news;
    for (auto _ : state) {
        // The realm is rebuilt and the news emptied off the clock, so no run starts from what the
        // last one left; `dice` is not reset.
        state.PauseTiming();
        realm_of_one_player(game);
        news.lines.clear();
        state.ResumeTiming();
        turn_start_economy(game, dice, 1, news);
    }
}
BENCHMARK(turn_start_economy_full_map);

static void map_window_redraw(benchmark::State& state, bool rip) {
    FakePlatform fake{FakePlatform::Options{true, false, true}};
    Session session;
    fake.install();
    platform.local_transcript = nullptr;
    session.screen.set_window(1, 1, 80, 23);
    // The session is handed a pointer into `fake`, which is declared first and so outlives it.
    serial_attach(session, &fake.line);
    GameState game;
    realm_of_one_player(game);
    session.call.rip_mode = rip;
    session.call.ansi_mode = true;
    for (auto _ : state) {
        // A new cache for each pass, so no redraw can lean on what an earlier one drew.
        MapWindowCache window;
        draw_map_window(form_widgets(session.call), session, game, window, 25, 25);
        serial_flush(session);
        fake.line.sent.clear();
    }
}
BENCHMARK_CAPTURE(map_window_redraw, ripscrip, true);
BENCHMARK_CAPTURE(map_window_redraw, ansi, false);

static void save_and_load(benchmark::State& state) {
    FakePlatform fake;
    fake.install();
    GameState game;
    fresh_world(game);
    const std::string name = "/tmp/tharnwold-bench-" + std::to_string(::getpid()) + ".MAP";
    for (auto _ : state) {
        // The load runs only if the save succeeded, and it reads back into `game`, which the next
        // pass saves.
        if (!save_game(game, name).done() || !load_game(game, name).done()) {
            state.SkipWithError("the save or the load failed");
            // SkipWithError does not leave the loop by itself; after the break the file is still
            // removed below.
            break;
        }
    }
    std::remove(name.c_str());
}
BENCHMARK(save_and_load);

static void serialise_and_read_back(benchmark::State& state) {
    GameState game;
    fresh_world(game);
    GameState copy;
    for (auto _ : state) {
        std::string bytes = serialise_game(game);
        benchmark::DoNotOptimize(deserialise_game(bytes, copy));
    }
}
BENCHMARK(serialise_and_read_back);
