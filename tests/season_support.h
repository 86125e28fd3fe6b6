#pragma once
// A game directory that callers play in through the real door, one call
// after another on days of the test's choosing, and where the sysop's
// commands then run: as the real program, or in this process on a chosen day.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "door/door_startup.h"
#include "door/platform/fake_platform.h"
#include "door/session.h"
#include "main/main_line.h"
#include "main/sysop_commands.h"
#include "state/dice.h"
#include "state/game_state.h"
#include "test_support.h"

inline CalendarDate day_of_december(int day) {
    // 1 December 2026 is a Tuesday.
    return {2026, 12, day, (day + 1) % 7};
}

class SeasonDirectory {
  public:
    // door.cfg with `settings` as its setting lines, the main menu and the
    // sign-in screens (each a word the scripts wait for).
    explicit SeasonDirectory(const std::string& settings = "") {
        configure(settings);
        dir.write("TW01.ANS", "MENU\r");
        for (const char* screen : {"TW02", "TW03", "TW04", "TW05"})
            dir.write(std::string(screen) + ".ANS", std::string("SCREEN ") + screen + "\r");
    }

    void configure(const std::string& settings) {
        dir.write("door.cfg", "GAP\n" + dir.path() + "\nfree\nfree\n0\n" + settings);
    }

    // One call of `name` on `date` through the real door on standard input
    // and output: each pair is a text the door sends and the keys pressed
    // then, and L at the main menu after them. Returns the call log.
    std::string call(const std::string& name, const CalendarDate& date,
                     const std::vector<std::pair<std::string, std::string>>& script) {
        FakePlatform fake(FakePlatform::Options{false, false, true});
        fake.clock.start_date = date;
        Session door;
        GameState world;
        Dice dice;
        dir.write("DOOR.SYS", door_sys_file(name));
        fake.line.answer_after("\x1b[6n", "\x1b[12;1R");
        for (const auto& [shown, keys] : script) fake.line.answer_after(shown, keys);
        fake.line.answer_after("MENU", "L");
        fake.install();
        EXPECT_EQ(run_door(door, {"door.cfg", "--stdio"},
                           [&](Session& session) { tharnwold_main_line(session, world, dice); }),
                  0);
        sent = fake.line.sent;
        return fake.standard_error;
    }

    // A call that plays one turn (every unit skipped), as a newcomer or a player.
    std::string play_turn(const std::string& name, const CalendarDate& date) {
        return call(name, date, {{"MENU", "G"}, {"Move Units", "S"}, {"End Turn", " "}});
    }

    // A sysop's command run in this process on `date`.
    int command(const std::vector<std::string>& words, const CalendarDate& date) {
        FakeClock clock;
        clock.start_date = date;
        messages = SysopMessages{};
        return run_sysop_command(parse_command_line(words), clock, messages);
    }

    GameState saved() const {
        GameState state;
        EXPECT_TRUE(deserialise_game(dir.read("GAMEDAT.MAP"), state));
        return state;
    }

    TempDir dir;
    std::string sent;  // what the caller of the last call received
    SysopMessages messages;
};
