// The sysop's commands as real processes on a temporary game directory: the
// bulletins written whole from the game on disk, nothing written from a game
// that is missing or damaged, a new game with the old one kept, and the lock
// that a player's visit holds.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "door/platform/linux_clock.h"
#include "screens/bulletins.h"
#include "screens/web_pages.h"
#include "state/world_gen.h"
#include "sysop_program.h"
#include "sysop_test_support.h"
#include "test_support.h"

namespace {

// The order here is not that of a sorted listing, so tests that compare with files_in sort a copy
// first. Each name must also be a key of expected_bulletins, since looking up an unknown one gives
// an empty page.
const std::vector<std::string> kBulletinFiles = {"SCORES.ANS",  "SCORES.ASC", "SCORES.RIP",
                                                 "scores.html", "news.html",  "NEWS.ASC",
                                                 "HALL.ANS",    "HALL.ASC",   "hall.html"};

// A game directory with the three players' world, its news and door.cfg,
// and an empty directory "web" for the bulletins.
void prepare_game(TempDir& dir) {
    dir.write("door.cfg", "GAP\n" + dir.path() + "\n\n\n0\n");
    dir.write("GAMEDAT.MAP", serialise_game(three_player_world()));
    dir.write("EVENTS.DAT", kNewsLog);
    std::filesystem::create_directory(dir.path() + "/web");
}

// The same seed must give the same bytes here and in the program under test, which is what lets
// the tests compare whole game files.
std::string world_of_seed(uint32_t seed) {
    GameState world;
    generate_world_from_seed(world, seed);
    return serialise_game(world);
}

// The bulletins of the three players' world as written on `date`.
std::map<std::string, std::string> expected_bulletins(const CalendarDate& date) {
    // The pages are built with the functions declared by the screens' headers, so these tests
    // check what reaches the disk and from which data, not how a page looks. The hall pages are
    // expected to list nobody.
    const auto lines = score_lines(three_player_world());
    const auto news = latest_news(kNewsLog, true, kLatestNewsEntries);
    return {{"SCORES.ANS", scores_ansi(lines, date)}, {"SCORES.ASC", scores_text(lines, date)},
            {"SCORES.RIP", scores_rip(lines, date)},  {"scores.html", scores_html(lines, date)},
            {"news.html", news_html(news, date)},     {"NEWS.ASC", news_text(news, date)},
            {"HALL.ANS", hall_ansi({}, date)},        {"HALL.ASC", hall_text({}, date)},
            {"hall.html", hall_html({}, date)}};
}

}  // namespace

// Another reader holding the lock meanwhile does not hold the bulletins up.
TEST(SysopCommands, BulletinsAreWrittenWholeFromTheGameOnDisk) {
    TempDir dir;
    prepare_game(dir);
    LinuxClock clock;
    // The date is taken before and after the run, as midnight may pass in between and the pages
    // carry the date.
    CalendarDate before = clock.today();
    // Shared locks go together. If the program asked for an exclusive one, it would wait for this
    // reader and never finish.
    LockHolder reader(dir.path() + "/GAMEDAT.LCK", LOCK_SH);
    Program run(dir.path(), {"door.cfg", "--bulletins", "web"});
    ASSERT_EQ(run.wait(), 0) << run.err;
    CalendarDate after = clock.today();
    EXPECT_EQ(run.out + run.err, "");

    std::vector<std::string> sorted = kBulletinFiles;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(files_in(dir.path() + "/web"), sorted);  // and no temporary file beside them
    auto expected = expected_bulletins(before);
    // One dated page tells which of the two days the program saw; all the pages are then held
    // against that day.
    if (dir.read("web/NEWS.ASC") != expected["NEWS.ASC"]) expected = expected_bulletins(after);
    for (const std::string& name : kBulletinFiles)
        EXPECT_TRUE(bytes_equal(expected[name], dir.read("web/" + name))) << name;
}

// A player's visit holds the exclusive lock. The command must wait for it rather than fail, and
// must not write a page from a game that may be changing.
TEST(SysopCommands, BulletinsWaitForAPlayersVisitToEnd) {
    TempDir dir;
    prepare_game(dir);
    LockHolder player(dir.path() + "/GAMEDAT.LCK", LOCK_EX);
    Program run(dir.path(), {"door.cfg", "--bulletins=web"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(files_in(dir.path() + "/web"), std::vector<std::string>{});
    // Only now can the program take its lock, so the pages found below were written after the
    // visit.
    player.let_go();
    EXPECT_EQ(run.wait(), 0) << run.err;
    EXPECT_EQ(files_in(dir.path() + "/web").size(), kBulletinFiles.size());
}

// Each case spoils one thing in an otherwise good directory. Exit code 2 stands for the command
// line or configuration, 11 for the game, 12 for the news and 17 for the bulletin directory.
TEST(SysopCommands, NothingIsWrittenFromAMissingOrDamagedGame) {
    struct Case {
        const char* what;
        // This runs after prepare_game and before the program starts; the cases with a wrong
        // command line leave the directory as it is.
        std::function<void(TempDir&)> spoil;
        std::vector<std::string> words;
        int code;
        std::string message;
    };
    const std::vector<std::string> bulletins = {"door.cfg", "--bulletins", "web"};
    const std::vector<Case> cases = {
        {"no game", [](TempDir& d) { std::filesystem::remove(d.path() + "/GAMEDAT.MAP"); },
         bulletins, 11, "\xE2\x96\xA0 ERROR: GAMEDAT.MAP not found in "},
        {"a short game", [](TempDir& d) { d.write("GAMEDAT.MAP", std::string(25499, '.')); },
         bulletins, 11, "ERROR: GAMEDAT.MAP is too short: 25499 of 25500 bytes!"},
        {"players but no news",
         [](TempDir& d) { std::filesystem::remove(d.path() + "/EVENTS.DAT"); }, bulletins, 12,
         "ERROR: EVENTS.DAT not found in "},
        {"news that is no file",
         [](TempDir& d) {
             std::filesystem::remove(d.path() + "/EVENTS.DAT");
             // The name exists but is a directory, so a check for existence alone would let it
             // pass.
             std::filesystem::create_directory(d.path() + "/EVENTS.DAT");
         },
         bulletins, 12, "ERROR: Unable to read the news: EVENTS.DAT is not a regular file!"},
        {"a game that is a link to elsewhere",
         [](TempDir& d) {
             // The link leads to the complete, undamaged game, so it is refused for being a link
             // and not for what it holds.
             std::filesystem::rename(d.path() + "/GAMEDAT.MAP", d.path() + "/elsewhere.MAP");
             std::filesystem::create_symlink(d.path() + "/elsewhere.MAP",
                                             d.path() + "/GAMEDAT.MAP");
         },
         bulletins, 11, "ERROR: Unable to read the game: GAMEDAT.MAP is a symbolic link"},
        {"no configuration", [](TempDir& d) { std::filesystem::remove(d.path() + "/door.cfg"); },
         bulletins, 2, "ERROR: Unable to open file 'door.cfg'!"},
        {"no directory named",
         [](TempDir&) {},
         {"door.cfg", "--bulletins"},
         2,
         "ERROR: --bulletins needs the directory to write them to!"},
        {"no such directory",
         [](TempDir&) {},
         {"door.cfg", "--bulletins", "nowhere"},
         17,
         "ERROR: Bulletin directory 'nowhere' not found!"},
        {"an unknown option",
         [](TempDir&) {},
         {"door.cfg", "--bulletins", "web", "--colour"},
         2,
         "ERROR: Unknown option '--colour'!"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        prepare_game(dir);
        c.spoil(dir);
        Program run(dir.path(), c.words);
        EXPECT_EQ(run.wait(), c.code) << c.what << ": " << run.err;
        // The messages are searched for and not compared whole, because some of them go on with
        // the path of the temporary directory.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
        // Everything is checked before the first page is written, so even a fault in the news
        // leaves no score pages behind.
        EXPECT_EQ(files_in(dir.path() + "/web"), std::vector<std::string>{}) << c.what;
    }
}

// A world nobody has played yet has no news: its pages say so.
TEST(SysopCommands, ANewWorldWithoutNewsHasBulletins) {
    TempDir dir;
    prepare_game(dir);
    dir.write("GAMEDAT.MAP", world_of_seed(0));
    // The same missing news is an error with code 12 when the world has players, as in the cases
    // above. It is accepted here because nobody has played in this world.
    std::filesystem::remove(dir.path() + "/EVENTS.DAT");
    Program run(dir.path(), {"door.cfg", "--bulletins", "web"});
    ASSERT_EQ(run.wait(), 0) << run.err;
    EXPECT_NE(dir.read("web/NEWS.ASC").find("No news yet."), std::string::npos);
}

// The news log is never trimmed: only its end is read, and the bulletins show
// its latest turns.
TEST(SysopCommands, ALongNewsLogGivesItsLatestTurns) {
    TempDir dir;
    prepare_game(dir);
    std::string log;
    // Each turn takes two lines and carries its number, so the pages show exactly which part of
    // the log was used.
    for (int turn = 1; turn <= 4000; ++turn)
        log += "PLAYER " + std::to_string(turn) + " is taking his turn.\r\n  An Ogre Rebels!\r\n";
    dir.write("EVENTS.DAT", log);
    Program run(dir.path(), {"door.cfg", "--bulletins", "web"});
    ASSERT_EQ(run.wait(), 0) << run.err;
    std::string news = dir.read("web/NEWS.ASC");
    size_t first = news.find("PLAYER ");
    ASSERT_NE(first, std::string::npos);
    // The newest turn comes first, with its own lines below it in the order of the log. The 36
    // characters are the first line, its line end and the start of the second.
    EXPECT_EQ(news.substr(first, 36), "PLAYER 4000 is taking his turn.\r\n  A");
    // Turns 3951 to 4000 are the latest fifty, and 3950 is the first one left out.
    EXPECT_NE(news.find("PLAYER 3951 is"), std::string::npos);
    EXPECT_EQ(news.find("PLAYER 3950 is"), std::string::npos);
}

TEST(SysopCommands, NewGameKeepsTheOldOneUnderDatedNames) {
    TempDir dir;
    prepare_game(dir);
    // The old game has to be read now, since the command replaces the file under this name.
    const std::string old_game = dir.read("GAMEDAT.MAP");
    std::string date = iso_date_text(LinuxClock().today());

    Program first(dir.path(), {"door.cfg", "--new-game"});
    ASSERT_EQ(first.wait(), 0) << first.err;
    EXPECT_EQ(first.out,
              "\xE2\x96\xA0 A new game has begun, on the world of seed 0. The old game "
              "is kept as GAMEDAT-" +
                  date + ".MAP and EVENTS-" + date + ".DAT.\n");
    // Without --seed the new game is made from seed 0.
    EXPECT_EQ(dir.read("GAMEDAT.MAP"), world_of_seed(0));  // the world of a fresh installation
    EXPECT_EQ(dir.read("EVENTS.DAT"), "");
    EXPECT_EQ(dir.read("GAMEDAT-" + date + ".MAP"), old_game);
    EXPECT_EQ(dir.read("EVENTS-" + date + ".DAT"), kNewsLog);

    // A second new game on the same day keeps the first under the next names.
    Program second(dir.path(), {"door.cfg", "--new-game", "--seed", "7", "--bulletins", "web"});
    ASSERT_EQ(second.wait(), 0) << second.err;
    EXPECT_NE(second.out.find("seed 7. The old game is kept as GAMEDAT-" + date +
                              "-2.MAP and EVENTS-" + date + "-2.DAT."),
              std::string::npos)
        << second.out;
    EXPECT_EQ(dir.read("GAMEDAT-" + date + ".MAP"), old_game);
    // The game kept this time is the one begun by the first command, the world of seed 0 with its
    // empty news; the three players' game keeps its name without a number.
    EXPECT_EQ(dir.read("GAMEDAT-" + date + "-2.MAP"), world_of_seed(0));
    EXPECT_EQ(dir.read("EVENTS-" + date + "-2.DAT"), "");
    EXPECT_EQ(dir.read("GAMEDAT.MAP"), world_of_seed(7));
    // If both seeds gave the same world, the check above would pass even with the seed ignored.
    EXPECT_NE(world_of_seed(7), world_of_seed(0));
    // The scores come from the new world and not from the three players' game that the directory
    // started with.
    EXPECT_NE(dir.read("web/SCORES.ASC").find("J     NOT ACTIVE"), std::string::npos);
}

TEST(SysopCommands, NewGameIsRefusedWhileAPlayerIsInTheGame) {
    TempDir dir;
    prepare_game(dir);
    // The lock file is made beforehand so that it is part of the listing; otherwise its creation
    // by a lock would look like a change in the directory.
    dir.write("GAMEDAT.LCK", "");
    const std::vector<std::string> before = files_in(dir.path());
    {
        // The lock is held only within this block, so the commands further down fail for their own
        // reasons and not because of a player.
        LockHolder player(dir.path() + "/GAMEDAT.LCK", LOCK_EX);
        Program run(dir.path(), {"door.cfg", "--new-game"});
        // Unlike the bulletins, a new game does not wait for the visit to end: it is refused at
        // once with its own exit code.
        EXPECT_EQ(run.wait(), 18);
        EXPECT_EQ(run.err,
                  "\xE2\x96\xA0 ERROR: A player is in the game right now; no new game was "
                  "started. Try again when nobody is playing!\n");
    }
    struct Case {
        std::vector<std::string> words;
        std::string message;
    };
    // The seed is a 32-bit number, so 4294967295 is the largest and 4294967296 is one too many.
    // "-1" is taken as the value of --seed, not as another option.
    for (const Case& c : std::vector<Case>{
             {{"door.cfg", "--new-game", "--seed", "-1"},
              "ERROR: Invalid seed '-1': give a number from 0 to 4294967295!"},
             {{"door.cfg", "--new-game", "--seed=4294967296"}, "ERROR: Invalid seed '4294967296'"},
             {{"door.cfg", "--seed", "5"}, "ERROR: --seed goes with --new-game!"},
         }) {
        Program run(dir.path(), c.words);
        EXPECT_EQ(run.wait(), 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // After all the refusals the directory must hold the same names as before, with no dated
    // copies among them.
    EXPECT_EQ(files_in(dir.path()), before);
    EXPECT_EQ(dir.read("GAMEDAT.MAP"), serialise_game(three_player_world()));
    EXPECT_EQ(dir.read("EVENTS.DAT"), kNewsLog);
}

// Under a file-size limit a write fails as on a full disk: each command says
// which file it could not write and changes nothing, where SIGXFSZ used to
// end it half-way (a kept copy beside the old game, half the pages new).
TEST(SysopCommands, AFileSizeLimitIsReportedAndChangesNothing) {
    TempDir dir;
    prepare_game(dir);
    dir.write("GAMEDAT.LCK", "");
    const std::vector<std::string> before = files_in(dir.path());
    // The last argument is the limit in bytes. The game takes 25500, so the new world cannot be
    // written whole within 20000.
    Program new_game(dir.path(), {"door.cfg", "--new-game"}, 20000);
    EXPECT_EQ(new_game.wait(), 10);
    EXPECT_EQ(new_game.err,
              "\xE2\x96\xA0 ERROR: Unable to write the new world: cannot write the new "
              "GAMEDAT.MAP: File too large; the old game goes on!\n");
    // The listing shows that neither a partly written file nor a dated copy of the old game is
    // left over.
    EXPECT_EQ(files_in(dir.path()), before);
    EXPECT_EQ(dir.read("GAMEDAT.MAP"), serialise_game(three_player_world()));
    EXPECT_EQ(dir.read("EVENTS.DAT"), kNewsLog);

    // Every page but the largest fits: none of them is put in place.
    size_t largest = 0;
    for (const auto& [name, bytes] : expected_bulletins(kBulletinDate))
        largest = std::max(largest, bytes.size());
    // Every page gets a known old text first, so that replacing even a single one would show.
    for (const std::string& name : kBulletinFiles) dir.write("web/" + name, "old\r\n");
    // One byte below the largest page makes that page alone fail. The others can be written, but
    // must not replace the old ones, as readers would then see pages from two different games.
    Program bulletins(dir.path(), {"door.cfg", "--bulletins", "web"},
                      static_cast<long>(largest) - 1);
    EXPECT_EQ(bulletins.wait(), 17);
    EXPECT_NE(bulletins.err.find("File too large; the old ones stay!"), std::string::npos)
        << bulletins.err;
    std::vector<std::string> sorted = kBulletinFiles;
    std::sort(sorted.begin(), sorted.end());
    // The partly written pages must be cleared away too, leaving only the nine names.
    EXPECT_EQ(files_in(dir.path() + "/web"), sorted);
    for (const std::string& name : kBulletinFiles) EXPECT_EQ(dir.read("web/" + name), "old\r\n");
}
