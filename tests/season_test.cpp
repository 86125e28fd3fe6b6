// A season run as a sysop runs it: callers play through the real door on
// chosen days, then --maintain (or the first start of a day) frees the seats
// of players who stayed away, ends a game that is old enough or won for a new
// world seeded with the date, and keeps every game that ends in the hall of
// fame; a step that cannot be written leaves the game as it was.

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "season_support.h"
#include "state/calendar.h"
#include "state/hall_of_fame.h"
#include "state/season_file.h"
#include "state/world_gen.h"
#include "state_test_support.h"
#include "sysop_program.h"
#include "test_support.h"
#include "turns/seats.h"

namespace {

std::string world_of_seed(uint32_t seed) {
    GameState world;
    generate_world_from_seed(world, seed);
    return serialise_game(world);
}

// The maintain line of the call log as --maintain stamps it at 10:00 on `day`.
std::string maintain_line(int day, const std::string& text) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "2026-12-%02d 10:00:00", day);
    return std::string(stamp) + " tharnwold maintain: " + text + "\n";
}

std::vector<std::string> kept_games(const std::string& dir) {
    std::vector<std::string> kept;
    for (const std::string& name : files_in(dir))
        if (name.rfind("GAMEDAT-", 0) == 0 || name.rfind("EVENTS-", 0) == 0) kept.push_back(name);
    return kept;
}

}  // namespace

TEST(Season, MaintainFreesTheSeatsOfPlayersWhoStayedAway) {
    SeasonDirectory game("PURGE 10\nLOG calls.log\n");
    game.play_turn("Wynn Ashford", day_of_december(1));
    game.play_turn("Brenna Vale", day_of_december(5));
    const GameState before = game.saved();
    const std::string news = game.dir.read("EVENTS.DAT");

    // Ten days away is not too long; eleven is.
    ASSERT_EQ(game.command({"door.cfg", "--maintain"}, day_of_december(11)), 0)
        << game.messages.err;
    EXPECT_EQ(game.messages.out, maintain_line(11, "the day's work: nothing was due"));
    ASSERT_EQ(game.command({"door.cfg", "--maintain"}, day_of_december(12)), 0)
        << game.messages.err;
    const std::string freed = maintain_line(
        12, "seat J, \"WYNN ASHFORD\" is free: no turn since 2026-12-01, 11 days ago (PURGE 10)");
    EXPECT_EQ(game.messages.out, freed);
    EXPECT_EQ(game.messages.err, "");
    const std::string log = game.dir.read("calls.log");
    EXPECT_EQ(log.substr(log.size() - freed.size()), freed);

    const GameState after = game.saved();
    EXPECT_EQ(after.players[9], PlayerSlot{});
    EXPECT_EQ(after.players[8], before.players[8]);
    EXPECT_EQ(seat_holdings(after)[9].settlements, 0);
    EXPECT_EQ(game.dir.read("EVENTS.DAT"),
              news +
                  "WYNN ASHFORD has left the realm after 11 days away; the lands fall to "
                  "nobody.\r\n");
    EXPECT_EQ(game.dir.read("SEASON.DAT"), "begun 20261201\nmaintained 20261212\n");
}

// Without a nightly command the door does the day's work itself, once a day,
// at the start of the first call that finds the game free.
TEST(Season, TheFirstStartOfADayFreesIdleSeats) {
    SeasonDirectory game("PURGE 10\n");
    game.play_turn("Wynn Ashford", day_of_december(1));
    std::string log = game.play_turn("Brenna Vale", day_of_december(12));
    EXPECT_NE(log.find("tharnwold node 1: the day's work: seat J, \"WYNN ASHFORD\" is free: no "
                       "turn since 2026-12-01, 11 days ago (PURGE 10)\n"),
              std::string::npos)
        << log;
    // Brenna took the freed seat, the highest free one.
    EXPECT_EQ(game.saved().players[9].name, "BRENNA VALE");
    EXPECT_EQ(game.dir.read("SEASON.DAT"), "begun 20261201\nmaintained 20261212\n");
    log = game.play_turn("Corwin", day_of_december(12));
    EXPECT_EQ(log.find("the day's work"), std::string::npos) << log;
}

TEST(Season, AnOldSeasonEndsForANewWorldAndTheHallOfFameKeepsIt) {
    SeasonDirectory game("SEASON 30\nBULLETINS web\n");
    std::filesystem::create_directory(game.dir.path() + "/web");
    game.play_turn("Wynn Ashford", day_of_december(1));
    const GameState old_world = game.saved();
    const std::string old_map = game.dir.read("GAMEDAT.MAP");
    const std::string old_news = game.dir.read("EVENTS.DAT");
    ASSERT_EQ(game.dir.read("SEASON.DAT"), "begun 20261201\nmaintained 20261201\n");

    ASSERT_EQ(game.command({"door.cfg", "--maintain"}, day_of_december(30)), 0)
        << game.messages.err;
    EXPECT_EQ(game.messages.out, maintain_line(30, "the day's work: nothing was due") +
                                     maintain_line(30, "the bulletins are written in web"));
    EXPECT_EQ(game.dir.read("GAMEDAT.MAP"), old_map);

    ASSERT_EQ(game.command({"door.cfg", "--maintain"}, day_of_december(31)), 0)
        << game.messages.err;
    EXPECT_EQ(game.messages.out,
              maintain_line(31,
                            "the season is over: the game began on 2026-12-01, 30 days ago "
                            "(SEASON 30)") +
                  maintain_line(31,
                                "A new game has begun, on the world of seed 20261231. The "
                                "old game is kept as GAMEDAT-2026-12-31.MAP and "
                                "EVENTS-2026-12-31.DAT.") +
                  maintain_line(31, "the bulletins are written in web"));
    EXPECT_EQ(game.dir.read("GAMEDAT.MAP"), world_of_seed(20261231));
    EXPECT_EQ(game.dir.read("EVENTS.DAT"), "");
    EXPECT_EQ(game.dir.read("GAMEDAT-2026-12-31.MAP"), old_map);
    EXPECT_EQ(game.dir.read("EVENTS-2026-12-31.DAT"), old_news);
    EXPECT_EQ(game.dir.read("SEASON.DAT"), "begun 20261231\nmaintained 20261231\n");
    const SeatHoldings held = seat_holdings(old_world)[9];
    EXPECT_EQ(game.dir.read("HALLFAME.DAT"), "1|20261201|20261231|season|J|WYNN ASHFORD|" +
                                                 std::to_string(held.settlements) + "|" +
                                                 std::to_string(held.units) + "|0|0|0\n");
    const std::string hall = game.dir.read("web/HALL.ASC");
    EXPECT_NE(hall.find("2026-12-01 to 2026-12-31: the season is over; its leaders\r\n"
                        "  J     WYNN ASHFORD         1"),
              std::string::npos)
        << hall;
    // The new season runs its own thirty days.
    ASSERT_EQ(game.command({"door.cfg", "--maintain"}, {2027, 1, 29, 5}), 0);
    EXPECT_EQ(game.dir.read("GAMEDAT.MAP"), world_of_seed(20261231));
}

// Nobody joined: ending the season would only make another empty world.
TEST(Season, ASeasonNobodyPlayedBeginsAgain) {
    SeasonDirectory game("SEASON 7\n");
    game.call("Wynn Ashford", day_of_december(1), {});  // the world is made; nobody plays
    const std::string map = game.dir.read("GAMEDAT.MAP");
    ASSERT_EQ(game.command({"door.cfg", "--maintain"}, day_of_december(8)), 0);
    EXPECT_EQ(game.messages.out,
              maintain_line(8,
                            "the season is over, but nobody has joined the game: its season "
                            "begins again today"));
    EXPECT_EQ(game.dir.read("GAMEDAT.MAP"), map);
    EXPECT_EQ(game.dir.read("SEASON.DAT"), "begun 20261208\nmaintained 20261208\n");
    EXPECT_FALSE(game.dir.exists("HALLFAME.DAT"));
}

// A defeated player signs in through the door, which marks the defeat; the
// next day's first start ends the won game, and the caller plays on the new
// world at once.
TEST(Season, AWonGameMakesWayForANewOneAtTheNextDaysFirstStart) {
    SeasonDirectory game("RESTART-ON-WIN YES\n");
    game.play_turn("Wynn Ashford", day_of_december(1));
    game.play_turn("Brenna Vale", day_of_december(1));
    GameState world = game.saved();
    for (auto& column : world.map)
        for (MapCell& cell : column)
            if (cell.owner == 9) cell = MapCell{cell.terrain};
    game.dir.write("GAMEDAT.MAP", serialise_game(world));
    game.call("Brenna Vale", day_of_december(2), {{"MENU", "G"}, {"SCREEN TW03", " "}});
    ASSERT_EQ(game.saved().players[8].status, "LOSER");
    const SeatHoldings held = seat_holdings(game.saved())[9];

    std::string log = game.play_turn("Wynn Ashford", day_of_december(3));
    EXPECT_NE(log.find("node 1: the day's work: the game is won by seat J, \"WYNN ASHFORD\" "
                       "(RESTART-ON-WIN YES)\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("node 1: the day's work: A new game has begun, on the world of seed "
                       "20261203."),
              std::string::npos)
        << log;
    EXPECT_EQ(game.dir.read("HALLFAME.DAT"), "1|20261201|20261203|won|J|WYNN ASHFORD|" +
                                                 std::to_string(held.settlements) + "|" +
                                                 std::to_string(held.units) + "|0|0|0\n");
    // Wynn joined the new world as a newcomer and played its first turn.
    const GameState now = game.saved();
    EXPECT_EQ(now.players[9].name, "WYNN ASHFORD");
    EXPECT_EQ(now.players[8], PlayerSlot{});
    EXPECT_EQ(kept_games(game.dir.path()),
              (std::vector<std::string>{"EVENTS-2026-12-03.DAT", "GAMEDAT-2026-12-03.MAP"}));
}

// Without RESTART-ON-WIN a won game waits for its end, and the victor, who
// has no turns to take, is never freed for staying away: the purge leaves a
// won game's seats alone, and the season's end keeps the win in the hall of
// fame.
TEST(Season, APurgeLeavesAWonGameToItsEnd) {
    SeasonDirectory game("PURGE 10\nSEASON 30\n");
    game.play_turn("Wynn Ashford", day_of_december(1));
    game.play_turn("Brenna Vale", day_of_december(1));
    GameState world = game.saved();
    for (auto& column : world.map)
        for (MapCell& cell : column)
            if (cell.owner == 9) cell = MapCell{cell.terrain};
    game.dir.write("GAMEDAT.MAP", serialise_game(world));
    game.call("Brenna Vale", day_of_december(2), {{"MENU", "G"}, {"SCREEN TW03", " "}});
    game.call("Wynn Ashford", day_of_december(3), {{"MENU", "G"}, {"SCREEN TW04", " "}});
    const GameState won = game.saved();
    const SeatHoldings held = seat_holdings(won)[9];

    ASSERT_EQ(game.command({"door.cfg", "--maintain"}, day_of_december(20)), 0)
        << game.messages.err;
    EXPECT_EQ(game.messages.out,
              maintain_line(20,
                            "the game is won by seat J, \"WYNN ASHFORD\": the purge leaves its "
                            "seats alone until the game ends"));
    EXPECT_EQ(game.saved(), won);

    ASSERT_EQ(game.command({"door.cfg", "--maintain"}, day_of_december(31)), 0)
        << game.messages.err;
    EXPECT_EQ(game.dir.read("HALLFAME.DAT"), "1|20261201|20261231|won|J|WYNN ASHFORD|" +
                                                 std::to_string(held.settlements) + "|" +
                                                 std::to_string(held.units) + "|0|0|0\n");
}

// A season's end, a restart or a purge whose world cannot be written (a
// file-size limit stands for a full disk) leaves the old game whole: no kept
// copies, no record, the season as it was.
TEST(Season, AStepThatCannotBeWrittenLeavesTheOldGameWhole) {
    struct Case {
        const char* settings;
        int day;
    };
    for (const Case& c : {Case{"SEASON 5\n", 6}, Case{"PURGE 2\n", 6}}) {
        SeasonDirectory game(c.settings);
        game.play_turn("Wynn Ashford", day_of_december(1));
        const std::vector<std::string> before = files_in(game.dir.path());
        const std::string map = game.dir.read("GAMEDAT.MAP");
        const std::string news = game.dir.read("EVENTS.DAT");
        const std::string season = game.dir.read("SEASON.DAT");
        int code = run_in_child(
            [&] {
                std::signal(SIGXFSZ, SIG_IGN);
                struct rlimit limit = {4096, 4096};
                if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 202;
                return game.command({"door.cfg", "--maintain"}, day_of_december(c.day));
            },
            false);
        EXPECT_EQ(code, 10) << c.settings;
        EXPECT_EQ(files_in(game.dir.path()), before) << c.settings;
        EXPECT_EQ(game.dir.read("GAMEDAT.MAP"), map) << c.settings;
        EXPECT_EQ(game.dir.read("EVENTS.DAT"), news) << c.settings;
        EXPECT_EQ(game.dir.read("SEASON.DAT"), season) << c.settings;
    }
}

TEST(Season, MaintainWithoutSeasonSettingsSaysSoAndWritesTheBulletins) {
    SeasonDirectory game("BULLETINS " + std::string("web") + "\n");
    std::filesystem::create_directory(game.dir.path() + "/web");
    game.play_turn("Wynn Ashford", day_of_december(1));
    ASSERT_EQ(game.command({"door.cfg", "--maintain"}, day_of_december(2)), 0);
    EXPECT_EQ(game.messages.out, maintain_line(2,
                                               "the day's work: nothing to do (no PURGE, SEASON or "
                                               "RESTART-ON-WIN setting)") +
                                     maintain_line(2, "the bulletins are written in web"));
    EXPECT_TRUE(game.dir.exists("web/SCORES.ASC"));
    EXPECT_TRUE(game.dir.exists("web/HALL.ASC"));
    // A bulletin directory that is not there: the step fails and says why.
    game.configure("BULLETINS nowhere\n");
    EXPECT_EQ(game.command({"door.cfg", "--maintain"}, day_of_december(2)), 17);
    EXPECT_NE(game.messages.out.find("maintain: the bulletins failed: Bulletin directory "
                                     "'nowhere' not found!\n"),
              std::string::npos)
        << game.messages.out;
}
