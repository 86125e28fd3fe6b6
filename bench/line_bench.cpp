// What a caller's line carries for a whole scripted visit, full and compact,
// ANSI and RIPscrip: bytes and writes per key, and what a movement key and
// the whole turn cost at 2,400 bps (and a key at 9,600; bytes x 10 / rate);
// and the default COMPACT AUTO on a 2,400 bps drop file. The visit runs the real main
// line on the fake platform with the shipped screen files: the main menu, G,
// a Drake's step and its battle, twenty Knights' two steps each, the end of
// the turn, and L. For RIPscrip also what of it changes the caller's picture.
// Also the compact line's own cost.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "door/door_startup.h"
#include "door/platform/fake_platform.h"
#include "door/session.h"
#include "main/main_line.h"
#include "present/rip.h"
#include "state/dice.h"
#include "state/game_state.h"
#include "terminal/compact_line.h"

namespace {

namespace fs = std::filesystem;

struct Visit {
    bool compact = false;  // the door took the compact line
    std::string sent;
    std::vector<size_t> bytes_at_keys;  // sent when each key was pressed
    std::vector<size_t> writes_at_keys;
    std::vector<std::string> keys;
};

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void put(GameState& world, int x, int y, char terrain, char unit = '-', int owner = 0,
         int moves = 0) {
    MapCell& cell = cell_at(world, x, y);
    cell.terrain = terrain;
    cell.unit = unit;
    cell.owner = static_cast<uint8_t>(owner);
    cell.moves = static_cast<uint8_t>(moves);
}

// The Knights' first step is the fifth key.
constexpr size_t kFirstMove = 4;

// A Drake with an enemy beside it, twenty Knights in two rows, a settlement.
GameState visit_world() {
    GameState world;
    cell_at(world, 40, 40) = MapCell{'.', '-', 1, 30, 0, '-', 0, '-'};
    PlayerSlot& slot = player_slot(world, 1);
    slot.name = "WYNN ASHFORD";
    slot.status = "ACTIVE";
    slot.turns_left = 3;
    slot.last_played = {2026, 12, 18, 5};
    put(world, 20, 20, '.', 'D', 1, 4);
    put(world, 21, 19, '.', 'i', 2);
    for (int x = 15; x < 30; ++x) put(world, x, 23, '~');
    for (int x = 10; x <= 28; x += 2) {
        put(world, x, 30, '.', 'k', 1, 2);
        put(world, x, 34, '.', 'k', 1, 2);
    }
    return world;
}

std::vector<std::string> visit_keys() {
    std::vector<std::string> keys = {"G", "6", "8", "x"};
    for (int i = 0; i < 40; ++i) keys.push_back("2");
    keys.push_back(" ");
    keys.push_back("L");
    return keys;
}

// How the visit's line is set up: the full line (COMPACT NO), the compact line
// (COMPACT YES), or the default COMPACT AUTO with a drop file that gives a
// modem's 2,400 bps.
enum class LineSetup { kFull, kCompact, kAuto2400 };

Visit play_visit(bool rip, LineSetup setup) {
    char pattern[] = "/tmp/tharnwold-bench-XXXXXX";
    fs::path dir = mkdtemp(pattern);
    fs::path previous = fs::current_path();
    fs::current_path(dir);
    for (const auto& entry : fs::directory_iterator(fs::path(THARNWOLD_SOURCE_DIR) / "data/game"))
        fs::copy_file(entry.path(), dir / entry.path().filename());
    const char* setting = setup == LineSetup::kFull      ? "COMPACT NO\n"
                          : setup == LineSetup::kCompact ? "COMPACT YES\n"
                                                         : "";
    const std::string rate = setup == LineSetup::kAuto2400 ? "2400" : "38400";
    write_file(dir / "door.cfg", "GAP\n" + dir.string() + "\nfree\nfree\n0\n" + setting);
    write_file(dir / "DOOR.SYS", "COM1:\n" + rate +
                                     "\n8\n1\n38400\nY\nY\nY\nY\nWynn Ashford\nTharn Hollow\n" +
                                     "555-0101\n555-0102\n\n10\n3\n12/18/26\n3600\n60\nGR\n");

    FakePlatform fake{FakePlatform::Options{false, false, true}};
    fake.install();
    platform.local_transcript = nullptr;
    if (rip) fake.line.answer_after("\x1b[!", "RIPSCRIP015410");
    fake.line.answer_after("\x1b[6n", "\x1b[24;1R");
    write_file(dir / "GAMEDAT.MAP", serialise_game(visit_world()));
    Visit visit;
    visit.keys = visit_keys();
    for (const std::string& k : visit.keys) fake.line.key_at_wait(k);
    Session door;
    GameState world;
    Dice dice;
    run_door(door, {"door.cfg", "--stdio"},
             [&](Session& session) { tharnwold_main_line(session, world, dice); });
    visit.compact = door.settings.compact_output;
    visit.sent = fake.line.sent;
    visit.bytes_at_keys = fake.line.sent_at_key_waits;
    visit.writes_at_keys = fake.line.send_calls_at_key_waits;
    visit.bytes_at_keys.push_back(fake.line.sent.size());
    visit.writes_at_keys.push_back(fake.line.send_calls);
    fs::current_path(previous);
    fs::remove_all(dir);
    // THARNWOLD_BENCH_VISITS=DIR keeps each visit's bytes and the offsets of
    // its key waits, to look at in a real terminal (ripterm-show).
    if (const char* keep = getenv("THARNWOLD_BENCH_VISITS")) {
        const char* line = setup == LineSetup::kFull      ? "_full"
                           : setup == LineSetup::kCompact ? "_compact"
                                                          : "_auto_2400";
        std::string base = std::string(keep) + (rip ? "/rip" : "/ansi") + line;
        write_file(base + ".bin", visit.sent);
        std::string offsets;
        for (size_t at : visit.bytes_at_keys) offsets += std::to_string(at) + "\n";
        write_file(base + ".keys", offsets);
    }
    return visit;
}

// What changed a RIPscrip caller's picture at each key wait, so far: the
// bytes of the full line's command lines of the drawings that stand in the
// picture at a wait and did not stand there at the wait before, as the compact
// line's model of the picture counts them.
std::vector<size_t> picture_changes(const Visit& full) {
    CompactLine line;
    line.set_rip_terminal(true);
    line.set_rip_icon_sizes(game_icon_sizes());
    std::vector<size_t> so_far;
    size_t from = 0;
    for (size_t to : full.bytes_at_keys) {
        std::string out;
        line.take(full.sent.substr(from, to - from), out);
        line.bring_up_to_date(out);
        so_far.push_back(line.rip_changing_bytes());
        from = to;
    }
    return so_far;
}

// The figures of the screens that answer the movement keys (the Knights'
// steps), and of the whole turn from G to the end-of-turn menu; for RIPscrip
// also the picture-changing bytes of the same (`changes`, from picture_changes).
void report(benchmark::State& state, const Visit& visit, const std::vector<size_t>& changes) {
    double bytes = 0, writes = 0, changed = 0;
    int moves = 0;
    for (size_t key = 0; key + 1 < visit.bytes_at_keys.size() && key < visit.keys.size(); ++key) {
        if (key < kFirstMove || visit.keys[key] != "2") continue;
        bytes += static_cast<double>(visit.bytes_at_keys[key + 1] - visit.bytes_at_keys[key]);
        writes += static_cast<double>(visit.writes_at_keys[key + 1] - visit.writes_at_keys[key]);
        if (!changes.empty()) changed += static_cast<double>(changes[key + 1] - changes[key]);
        ++moves;
    }
    size_t turn_keys = visit.keys.size() - 2;  // from G to the end-of-turn menu
    double turn_writes =
        static_cast<double>(visit.writes_at_keys[turn_keys] - visit.writes_at_keys[0]);
    state.counters["move_bytes"] = bytes / moves;
    state.counters["move_writes"] = writes / moves;
    state.counters["move_s_2400"] = bytes / moves * 10 / 2400;
    state.counters["move_s_9600"] = bytes / moves * 10 / 9600;
    double turn_bytes =
        static_cast<double>(visit.bytes_at_keys[turn_keys] - visit.bytes_at_keys[0]);
    state.counters["turn_bytes"] = turn_bytes;
    state.counters["turn_s_2400"] = turn_bytes * 10 / 2400;
    state.counters["compact"] = visit.compact ? 1 : 0;
    state.counters["writes_per_key"] = turn_writes / static_cast<double>(turn_keys);
    if (!changes.empty()) {
        state.counters["move_picture_bytes"] = changed / moves;
        state.counters["turn_picture_bytes"] = static_cast<double>(changes[turn_keys] - changes[0]);
    }
}

void scripted_visit(benchmark::State& state, bool rip, LineSetup setup) {
    Visit visit;
    for (auto _ : state) visit = play_visit(rip, setup);
    report(
        state, visit,
        rip ? picture_changes(setup == LineSetup::kFull ? visit : play_visit(rip, LineSetup::kFull))
            : std::vector<size_t>{});
}

// The compact line alone over the whole visit's full-line bytes.
void compact_line_filter(benchmark::State& state, bool rip) {
    Visit visit = play_visit(rip, LineSetup::kFull);
    for (auto _ : state) {
        CompactLine line;
        line.set_rip_terminal(rip);
        line.set_rip_icon_sizes(game_icon_sizes());
        std::string out;
        size_t from = 0;
        for (size_t to : visit.bytes_at_keys) {
            line.take(visit.sent.substr(from, to - from), out);
            line.bring_up_to_date(out);
            from = to;
        }
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(visit.sent.size()));
}

}  // namespace

BENCHMARK_CAPTURE(scripted_visit, ansi_full, false, LineSetup::kFull)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(scripted_visit, ansi_compact, false, LineSetup::kCompact)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(scripted_visit, ansi_auto_2400, false, LineSetup::kAuto2400)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(scripted_visit, rip_full, true, LineSetup::kFull)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(scripted_visit, rip_compact, true, LineSetup::kCompact)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(scripted_visit, rip_auto_2400, true, LineSetup::kAuto2400)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(compact_line_filter, ansi, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(compact_line_filter, ripscrip, true)->Unit(benchmark::kMillisecond);
