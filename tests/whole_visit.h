#pragma once
// A whole visit through the real main line: a caller on standard input and
// output presses G, plays a turn with scripted keys, and leaves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "present_fixture.h"
#include "rules_fixture.h"

// A caller on a scripted line, in a game directory with a main menu screen
// and the four sign-in screens, and the world of the test saved there.
struct WholeVisit : TestWorld {
    // With `sysop_keyboard` the door has a local keyboard for the sysop's keys.
    explicit WholeVisit(Screen form = Screen::kAnsi, const std::string& name = "Wynn Ashford",
                        bool sysop_keyboard = false)
        : session(FakePlatform::Options{sysop_keyboard, false, true}) {
        words = stdio_caller(session, name);
        session.dir.write("TW01.ANS", "MENU\r");
        session.dir.write("TW01.RIP", "MENU\r");
        for (const char* screen : {"TW02", "TW03", "TW04", "TW05"})
            session.dir.write(std::string(screen) + (form == Screen::kRip ? ".RIP" : ".ANS"),
                              std::string("SCREEN ") + screen + "\r");
        if (form == Screen::kRip) session.fake.line.answer_after("\x1b[!", "RIPSCRIP015400");
        session.fake.line.answer_after("\x1b[6n", "\x1b[12;1R");
        // An ANSI caller's terminal shows code page 437.
        if (form == Screen::kAnsi) session.fake.line.answer_after(kUtf8Test, kCp437TestAnswer);
    }

    // Saves the world as it stands in `world` (set up by the test) for the visit.
    void save_world() { session.dir.write("GAMEDAT.MAP", serialise_game(world)); }

    // The caller presses `keys` once `shown` has been sent.
    void then(const std::string& shown, const std::string& keys) {
        session.fake.line.answer_after(shown, keys);
    }

    // Runs the door; returns every byte the caller received.
    std::string play() {
        EXPECT_EQ(session.run(words), 0);
        return session.fake.line.sent;
    }

    GameState saved() const {
        GameState state;
        EXPECT_TRUE(deserialise_game(session.dir.read("GAMEDAT.MAP"), state));
        return state;
    }

    std::string news() const { return session.dir.read("EVENTS.DAT"); }

    DoorSession session;
    std::vector<std::string> words;
};

// The player of the scripted turns: slot 1, three turns left today, with a
// settlement of 30 at (40, 40) that keeps the player alive.
inline PlayerSlot& wynn(TestWorld& world) {
    world.put(40, 40, '.', '-', 1, 30);
    PlayerSlot& slot = world.active_player(1, "WYNN ASHFORD");
    slot.turns_left = 3;
    slot.last_played = {2026, 12, 18, 5};
    return slot;
}
