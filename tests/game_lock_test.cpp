// When a visit holds the game's lock: only while a turn is played or the
// world is written. A caller who has nothing to play reads the world and is
// shown why, however long another node holds the lock meanwhile.

#include <gtest/gtest.h>

#include "door/platform/file_lock.h"
#include "whole_visit.h"

namespace {

struct NothingToPlay {
    const char* what;
    std::function<void(TestWorld&)> set_up;  // the world of a caller named Wynn Ashford
    const char* screen;
};

}  // namespace

TEST(GameLock, AVisitWithNothingToPlayNeverWaitsForTheLock) {
    const NothingToPlay cases[] = {
        {"no turns left today", [](TestWorld& world) { wynn(world).turns_left = 0; },
         "SCREEN TW05"},
        {"a full game",
         [](TestWorld& world) {
             for (int n = 1; n <= kPlayerSlots; ++n) {
                 world.active_player(n, "PLAYER " + std::to_string(n));
                 world.put(n, 40, '.', '-', n, 30);
             }
         },
         "SCREEN TW02"},
        {"a game won",
         [](TestWorld& world) {
             wynn(world);
             world.active_player(2, "LOST").status = "LOSER";
         },
         "SCREEN TW04"},
    };
    for (const NothingToPlay& c : cases) {
        WholeVisit visit;
        c.set_up(visit);
        visit.save_world();
        const std::string before = visit.session.dir.read("GAMEDAT.MAP");
        FileLock other_node;
        std::string error;
        ASSERT_EQ(other_node.try_lock(visit.session.dir.path() + "/GAMEDAT.LCK", error),
                  FileLock::Result::kLocked);
        visit.then("MENU", "G");
        visit.then("SCREEN", " ");
        visit.then("MENU", "L");
        std::string sent = visit.play();
        EXPECT_NE(sent.find(c.screen), std::string::npos) << c.what;
        EXPECT_EQ(sent.find("Another player is in the world"), std::string::npos) << c.what;
        // The terminal test's three seconds, and no wait for the lock (2 s).
        EXPECT_LT(visit.session.fake.clock.now_ms, 5000) << c.what;
        EXPECT_TRUE(visit.session.dir.read("GAMEDAT.MAP") == before) << c.what;
    }
}

// A defeated player's slot is marked, which is a save: that needs the lock.
TEST(GameLock, ADefeatWaitsForTheLockToBeMarked) {
    WholeVisit visit;
    visit.active_player(1, "WYNN ASHFORD");
    visit.save_world();
    FileLock other_node;
    std::string error;
    ASSERT_EQ(other_node.try_lock(visit.session.dir.path() + "/GAMEDAT.LCK", error),
              FileLock::Result::kLocked);
    visit.then("MENU", "G");
    visit.then("ontinue", " ");
    visit.then("MENU", "L");
    std::string sent = visit.play();
    EXPECT_NE(sent.find("Another player is in the world"), std::string::npos);
    EXPECT_EQ(visit.saved().players[0].status, "ACTIVE");
}
