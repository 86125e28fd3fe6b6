// The sysop's commands as a new sysop tries them: the usage text, the
// configuration's errors, the list of seats and a seat freed by hand, on
// game directories that callers have played in through the real door.

#include <gtest/gtest.h>

#include <filesystem>

#include "season_support.h"
#include "state/news_log.h"
#include "sysop_program.h"
#include "test_support.h"
#include "turns/seats.h"

namespace {

TEST(SysopUsage, HelpListsEveryModeAndCommand) {
    TempDir dir;
    for (const char* word : {"--help", "-h"}) {
        Program run(dir.path(), {word});
        EXPECT_EQ(run.wait(), 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind("Usage: tharnwold CONFIG-FILE [/L | IRQ] [--stdio]", 0), 0u);
        for (const char* named :
             {"--bulletins DIR", "--new-game", "--seed N", "--players", "--tsv", "--remove-player",
              "--maintain", "--device PATH", "--raw", "--telnet", "/L"})
            EXPECT_NE(run.out.find(named), std::string::npos) << named;
    }
    // Help wins over everything else on the line, and touches nothing.
    Program busy(dir.path(), {"door.cfg", "--new-game", "--help"});
    EXPECT_EQ(busy.wait(), 0);
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{});
}

// An unknown option: the message, then the usage, on standard error. The
// door's start-up errors end with 0; the sysop's commands with 2.
TEST(SysopUsage, AnUnknownOptionPrintsTheUsageToo) {
    TempDir dir;
    dir.write("door.cfg", "GAP\n" + dir.path() + "\n\n\n0\n");
    struct Case {
        std::vector<std::string> words;
        int code;
    };
    for (const Case& c :
         {Case{{"door.cfg", "--colour"}, 0}, Case{{"door.cfg", "--players", "--colour"}, 2}}) {
        Program run(dir.path(), c.words);
        EXPECT_EQ(run.wait(), c.code);
        size_t message = run.err.find("\xE2\x96\xA0 ERROR: Unknown option '--colour'!\n");
        ASSERT_NE(message, std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Usage: tharnwold CONFIG-FILE", message), std::string::npos)
            << run.err;
    }
}

// The program alone, with no configuration file: the door's start-up error,
// then the usage, so that a sysop's first try tells him what to give.
TEST(SysopUsage, NoConfigurationFilePrintsTheUsageToo) {
    TempDir dir;
    Program run(dir.path(), {});
    EXPECT_EQ(run.wait(), 0);
    EXPECT_EQ(run.err.rfind("\xE2\x96\xA0 ERROR: Config file name not specified on command "
                            "line!\nUsage: tharnwold CONFIG-FILE",
                            0),
              0u)
        << run.err;
}

// The sysop's commands read the configuration as the door does, and say
// where it is wrong.
TEST(SysopUsage, AConfigurationErrorNamesTheLineAndTheSetting) {
    TempDir dir;
    dir.write("bad2.cfg", "GAP\n" + dir.path() + "\n\n\n0\nLOGG tharnwold.log\n");
    dir.write("bad3.cfg", "GAP\n" + dir.path() + "\n\n\n0\n; nightly\nSEASON abc\n");
    struct Case {
        const char* config;
        std::string message;
    };
    for (const Case& c : {
             Case{"bad2.cfg",
                  "\xE2\x96\xA0 Error in configuration file 'bad2.cfg' line 6: unknown setting "
                  "'LOGG'!\n"},
             Case{"bad3.cfg",
                  "\xE2\x96\xA0 Error in configuration file 'bad3.cfg' line 7: SEASON takes a "
                  "number of days from 1 to 9999, not 'abc'!\n"},
         }) {
        Program run(dir.path(), {c.config, "--players"});
        EXPECT_EQ(run.wait(), 2);
        EXPECT_EQ(run.err, c.message);
        Program door(dir.path(), {c.config});
        EXPECT_EQ(door.wait(), 0);
        EXPECT_NE(door.err.find(c.message), std::string::npos) << door.err;
    }
}

// Two callers play through the real door on two days; a third joins and is
// defeated by hand (the map is made so).
class PlayedGame : public ::testing::Test {
  protected:
    void SetUp() override {
        game.configure("TURNS 4\n");
        game.play_turn("Wynn Ashford", day_of_december(14));
        game.play_turn("Wynn Ashford", day_of_december(14));
        game.play_turn("Brenna Vale", day_of_december(16));
    }
    SeasonDirectory game;
};

TEST_F(PlayedGame, PlayersListsEverySeat) {
    // On the 16th Wynn has two of four turns left from the 14th, fresh four.
    ASSERT_EQ(game.command({"door.cfg", "--players"}, day_of_december(16)), 0) << game.messages.err;
    const GameState world = game.saved();
    const auto held = seat_holdings(world);
    ASSERT_EQ(world.players[9].name, "WYNN ASHFORD");
    ASSERT_EQ(world.players[8].name, "BRENNA VALE");
    auto counts = [&](int slot) {
        char text[32];
        std::snprintf(text, sizeof text, "%6d %5d", held[slot - 1].settlements,
                      held[slot - 1].units);
        return std::string(text);
    };
    std::string expected =
        "Seat Name                 Last turn  Left Cities Units Social Military  Arkyn Standing\n";
    for (char seat = 'A'; seat <= 'H'; ++seat)
        expected += std::string(1, seat) + std::string(77, ' ') + "free\n";
    expected += "I    BRENNA VALE          2026-12-16    3 " + counts(9) +
                "      0        0      0 active\n";
    expected += "J    WYNN ASHFORD         2026-12-14    4 " + counts(10) +
                "      0        0      0 active\n";
    EXPECT_TRUE(bytes_equal(expected, game.messages.out));
    EXPECT_EQ(game.messages.err, "");

    // The same day, Wynn's two turns left of the 14th would stand; for a
    // script, tab-separated with a header line.
    ASSERT_EQ(game.command({"door.cfg", "--players", "--tsv"}, day_of_december(14)), 0);
    std::string tsv = game.messages.out;
    EXPECT_EQ(tsv.substr(0, tsv.find('\n') + 1),
              "seat\tname\tlast_turn\tturns_left\tsettlements\tunits\tsocial\tmilitary\tarkyn\t"
              "standing\n");
    EXPECT_NE(tsv.find("\nA\t\t\t\t\t\t\t\t\tfree\n"), std::string::npos) << tsv;
    EXPECT_NE(tsv.find("\nJ\tWYNN ASHFORD\t2026-12-14\t2\t"), std::string::npos) << tsv;
}

// The real program, under the lock a reader shares; a name that holds a tab,
// a line end or an escape cannot break the lines or steer the terminal.
TEST_F(PlayedGame, PlayersShowsEveryByteOfANameAsItsGlyph) {
    GameState world = game.saved();
    world.players[8].name = "EVIL\t\n\x1b[2J";
    game.dir.write("GAMEDAT.MAP", serialise_game(world));
    LockHolder reader(game.dir.path() + "/GAMEDAT.LCK", LOCK_SH);
    Program run(game.dir.path(), {"door.cfg", "--players", "--tsv"});
    ASSERT_EQ(run.wait(), 0) << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 11);
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
    EXPECT_NE(run.out.find("\nI\tEVIL\xE2\x97\x8B\xE2\x97\x99\xE2\x86\x90[2J\t"), std::string::npos)
        << visible(run.out);
}

TEST_F(PlayedGame, RemovePlayerFreesTheSeatAndLeavesTheLandToNobody) {
    const GameState before = game.saved();
    const std::string news_before = game.dir.read("EVENTS.DAT");
    Program run(game.dir.path(), {"door.cfg", "--remove-player", "wynn ashford"});
    ASSERT_EQ(run.wait(), 0) << run.err;
    EXPECT_EQ(run.out,
              "\xE2\x96\xA0 Seat J is free: \"WYNN ASHFORD\" has left the game, their units are "
              "gone and their lands are nobody's.\n");
    const GameState after = game.saved();
    EXPECT_EQ(after.players[9], PlayerSlot{});
    EXPECT_EQ(after.players[8], before.players[8]);
    int settlements = 0;
    for (int x = 1; x <= kMapSize; ++x)
        for (int y = 1; y <= kMapSize; ++y) {
            const MapCell& was = cell_at(before, x, y);
            const MapCell& now = cell_at(after, x, y);
            if (was.owner != 10) {
                EXPECT_EQ(now, was);
                continue;
            }
            EXPECT_EQ(now.owner, 0);
            EXPECT_EQ(now.unit, '-');
            EXPECT_EQ(now.cargo, '-');
            EXPECT_EQ(now.terrain, was.terrain);
            EXPECT_EQ(now.population, was.population);
            if (now.population > 0) ++settlements;
        }
    EXPECT_GT(settlements, 0);  // the settlement stays, nobody's
    EXPECT_EQ(game.dir.read("EVENTS.DAT"),
              news_before + "WYNN ASHFORD has left the realm; the lands fall to nobody.\r\n");

    // The seat is free for the next newcomer, who takes it at once.
    game.play_turn("Corwin", day_of_december(17));
    EXPECT_EQ(game.saved().players[9].name, "CORWIN");
}

TEST_F(PlayedGame, RemovePlayerChangesNothingUnlessItNamesOnePlayersSeat) {
    GameState world = game.saved();
    world.players[0].name = "I";  // a player called "I" sits in seat A: "I" names two seats
    world.players[0].status = "LOSER";
    game.dir.write("GAMEDAT.MAP", serialise_game(world));
    const std::string map = game.dir.read("GAMEDAT.MAP");
    const std::string news = game.dir.read("EVENTS.DAT");
    struct Case {
        std::string who;
        int code;
        std::string message;
    };
    for (const Case& c : {
             Case{"Corwin", 3,
                  "\xE2\x96\xA0 ERROR: No player or seat 'Corwin' in this game; nothing was "
                  "changed. --players lists the seats!\n"},
             Case{"none", 3, "ERROR: No player or seat 'none'"},
             Case{"B", 3, "\xE2\x96\xA0 ERROR: Seat B is free already; nothing was changed!\n"},
             Case{"i", 3,
                  "\xE2\x96\xA0 ERROR: 'i' names seat A (\"I\") and seat I (\"BRENNA VALE\"); "
                  "nothing was changed. Give the seat's letter!\n"},
             Case{"", 2, "ERROR: --remove-player needs the player's name or the seat's letter!"},
             Case{"K", 3, "ERROR: No player or seat 'K'"},
         }) {
        Program run(game.dir.path(), {"door.cfg", "--remove-player", c.who});
        EXPECT_EQ(run.wait(), c.code) << c.who;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.who << ": " << run.err;
        EXPECT_EQ(run.out, "");
    }
    {
        LockHolder player(game.dir.path() + "/GAMEDAT.LCK", LOCK_EX);
        Program run(game.dir.path(), {"door.cfg", "--remove-player", "J"});
        EXPECT_EQ(run.wait(), 18);
        EXPECT_EQ(run.err,
                  "\xE2\x96\xA0 ERROR: A player is in the game right now; no seat was freed. Try "
                  "again when nobody is playing!\n");
    }
    // A name of two words left without quotes is two arguments: the command
    // must not free the seat of a player called by the first word alone.
    {
        GameState with_wynn = game.saved();
        with_wynn.players[2].name = "WYNN";
        with_wynn.players[2].status = "ACTIVE";
        game.dir.write("GAMEDAT.MAP", serialise_game(with_wynn));
        Program run(game.dir.path(), {"door.cfg", "--remove-player", "Wynn", "Ashford"});
        EXPECT_EQ(run.wait(), 2);
        EXPECT_EQ(run.err,
                  "\xE2\x96\xA0 ERROR: Unexpected argument 'Ashford'; nothing was changed. A name "
                  "of several words goes in quotes: --remove-player \"Wynn Ashford\"!\n");
        EXPECT_EQ(game.saved(), with_wynn);
        game.dir.write("GAMEDAT.MAP", map);
    }
    // Any other command takes nothing after the configuration file either.
    struct Stray {
        std::vector<std::string> words;
        const char* argument;
    };
    for (const Stray& c : {Stray{{"door.cfg", "--players", "extra"}, "extra"},
                           Stray{{"door.cfg", "/L", "--maintain"}, "/L"}}) {
        Program run(game.dir.path(), c.words);
        EXPECT_EQ(run.wait(), 2) << c.argument;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(
            run.err.rfind("\xE2\x96\xA0 ERROR: Unexpected argument '" + std::string(c.argument) +
                              "'; nothing was changed!\nUsage: tharnwold",
                          0),
            0u)
            << run.err;
    }
    EXPECT_EQ(game.dir.read("GAMEDAT.MAP"), map);
    EXPECT_EQ(game.dir.read("EVENTS.DAT"), news);
    // By its letter or its number, the seat is freed.
    Program by_number(game.dir.path(), {"door.cfg", "--remove-player=10"});
    EXPECT_EQ(by_number.wait(), 0) << by_number.err;
    EXPECT_EQ(game.saved().players[9], PlayerSlot{});
    Program by_letter(game.dir.path(), {"door.cfg", "--remove-player", "a"});
    EXPECT_EQ(by_letter.wait(), 0) << by_letter.err;
    EXPECT_EQ(game.saved().players[0], PlayerSlot{});
}

}  // namespace
