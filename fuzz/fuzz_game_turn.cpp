// A save file taken whole, then one turn of a player on it with keys chosen by
// the input: the turn-start economy, the random events, orders, battles,
// spells and builds must run without undefined behaviour on any bytes.
//
// Input: the 25,500-byte image of GAMEDAT.MAP (a shorter input is padded with
// grassland bytes), one byte choosing the player (1..10) and the screen form,
// then the caller's keys (most bytes map onto the keys the turn offers).
// The turn's news stays in memory, as it does until the main line saves a turn.

#include <cstdint>
#include <memory>
#include <string>

#include "door/call/call_info.h"
#include "door/call/program_end.h"
#include "door/io/caller_line.h"
#include "door/io/door_input.h"
#include "door/platform/fake_platform.h"
#include "door/session.h"
#include "present/turn_views.h"
#include "state/dice.h"
#include "state/game_state.h"
#include "state/news_log.h"
#include "turns/turn_driver.h"

namespace {
const char kTurnKeys[] = "78946123FLBDSYNCMQTUIKAEGWOPRH \r";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string image(reinterpret_cast<const char*>(data),
                      size < kGameStateBytes ? size : kGameStateBytes);
    image.resize(kGameStateBytes, '.');
    size_t at = kGameStateBytes;
    uint8_t choice = at < size ? data[at++] : 0;
    std::string keys;
    for (; at < size && keys.size() < 600; ++at)
        keys += data[at] < 224 ? kTurnKeys[data[at] % 32] : static_cast<char>(data[at]);

    Session session;
    GameState world;
    Dice dice;
    dice.seed = choice;
    FakePlatform fake{FakePlatform::Options{false, false, true}};
    fake.install();
    platform.local_transcript = nullptr;
    serial_attach(session, &fake.line);
    session.input.start_seconds = platform.clock->seconds_since_midnight();
    if (!deserialise_game(image, world)) return 0;
    int16_t player = static_cast<int16_t>(choice % kPlayerSlots + 1);
    session.call.rip_mode = (choice & 0x80) != 0;
    session.call.ansi_mode = (choice & 0x40) == 0 || session.call.rip_mode;
    // The sysop's status line is redrawn at every key and is the same for any
    // input; without it a turn runs a fifth faster.
    session.settings.status_line_enabled = false;
    fake.line.send_now(keys);
    const std::unique_ptr<TurnView> view = turn_view_for_caller(session, world);
    NewsLog news;
    Turn turn{*view, world, dice, news, player};
    try {
        take_turn(turn);
    } catch (const ProgramEnd&) {
        // The keys ran out: the door ended the call as a caller gone quiet.
    }
    return 0;
}
