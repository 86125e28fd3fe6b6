// The real program killed just before each of its file operations in turn,
// and then run again with each of those operations failing in turn as on a
// full disk (a preload library counts them: tests/kill_shim/), for a new
// game, a season's end, a seat freed, the bulletins and a caller's visit with
// a turn. Whatever a kill or a failure leaves, the next start settles it, and
// then: the old game or the new one, never a mixture; no temporary file; no
// kept copy beside a game that goes on; no news of a turn that was not
// saved, and the news of every turn that was; and a command that says it did
// its work (exit code 0) did it. The sweep runs every point; each run takes a
// moment, and nothing is timed.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "state/world_gen.h"
#include "sysop_test_support.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Where a run is cut: killed just before its file operation number `at`, or
// that operation failing (ENOSPC; EIO for a removal) while the run goes on.
struct Cut {
    enum class Kind { kNone, kKill, kFail };
    Kind kind = Kind::kNone;
    long at = 0;
};
constexpr Cut kWhole{};

std::string cut_text(const Cut& cut) {
    return (cut.kind == Cut::Kind::kKill ? "killed before file operation "
                                         : "file operation failing: number ") +
           std::to_string(cut.at);
}

// What one run of the program came to.
struct Ending {
    bool cut = false;    // the cut point came: killed there, or the operation failed
    int exit_code = -1;  // when it ended by itself
    std::string failed;  // the operation that failed, as the library logs it ("49 rename X")
    std::vector<std::string> operations;  // every operation so logged, when one was to fail
};

// The program in `dir`, cut at `cut`. Its standard input and output are pipes
// the test drives. For a failing operation the library logs the operations
// into `dir`/ops.log, to tell whether the run came as far as the failure.
class KilledProgram {
  public:
    KilledProgram(const std::string& dir, const std::vector<std::string>& words, const Cut& cut)
        : cut_(cut), log_(dir + "/ops.log") {
        int to_child[2], from_child[2];
        if (pipe2(to_child, O_CLOEXEC) != 0 || pipe2(from_child, O_CLOEXEC) != 0) std::abort();
        std::vector<std::string> arguments = {THARNWOLD_PROGRAM};
        arguments.insert(arguments.end(), words.begin(), words.end());
        std::vector<std::string> environment = {std::string("LD_PRELOAD=") + THARNWOLD_KILL_SHIM,
                                                "ASAN_OPTIONS=verify_asan_link_order=0",
                                                "PATH=/usr/bin:/bin", "TZ=UTC"};
        if (cut.kind == Cut::Kind::kKill)
            environment.push_back("THARNWOLD_KILL_AT=" + std::to_string(cut.at));
        if (cut.kind == Cut::Kind::kFail) {
            environment.push_back("THARNWOLD_FAIL_AT=" + std::to_string(cut.at));
            environment.push_back("THARNWOLD_KILL_LOG=" + log_);
            fs::remove(log_);
        }
        std::vector<char*> argv, envp;
        for (std::string& word : arguments) argv.push_back(word.data());
        argv.push_back(nullptr);
        for (std::string& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(to_child[0], 0);
            dup2(from_child[1], 1);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            if (chdir(dir.c_str()) != 0) _exit(120);
            execve(argv[0], argv.data(), envp.data());
            _exit(121);
        }
        close(to_child[0]);
        close(from_child[1]);
        input_ = to_child[1];
        output_ = from_child[0];
    }
    ~KilledProgram() {
        if (!ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(input_);
        close(output_);
    }

    // Reads until one of `texts` comes after what came before; the number of
    // the one that came first, or -1 when the program ended first.
    int expect_one_of(const std::vector<std::string>& texts) {
        for (;;) {
            size_t first = std::string::npos;
            int which = -1;
            for (size_t i = 0; i < texts.size(); ++i) {
                size_t found = seen_.find(texts[i], mark_);
                if (found < first) {
                    first = found;
                    which = static_cast<int>(i);
                }
            }
            if (which >= 0) {
                mark_ = first + texts[which].size();
                return which;
            }
            struct pollfd p = {output_, POLLIN, 0};
            if (poll(&p, 1, 10000) <= 0) return -1;
            char buffer[4096];
            ssize_t n = read(output_, buffer, sizeof buffer);
            if (n <= 0) return -1;
            seen_.append(buffer, static_cast<size_t>(n));
        }
    }
    void type(const std::string& keys) {
        ssize_t ignored = write(input_, keys.data(), keys.size());  // EPIPE once it has ended
        (void)ignored;
    }
    Ending wait() {
        close(input_);
        input_ = -1;
        char buffer[4096];
        while (read(output_, buffer, sizeof buffer) > 0) {
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        ended_ = true;
        Ending ending;
        if (WIFEXITED(status)) ending.exit_code = WEXITSTATUS(status);
        if (cut_.kind == Cut::Kind::kKill)
            ending.cut = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (cut_.kind == Cut::Kind::kFail) {
            std::ifstream log(log_);
            long operations = 0;
            for (std::string line; std::getline(log, line);) {
                if (++operations == cut_.at) ending.failed = line;
                ending.operations.push_back(line);
            }
            ending.cut = operations >= cut_.at;
            fs::remove(log_);
        }
        return ending;
    }
    const std::string& seen() const { return seen_; }

  private:
    Cut cut_;
    std::string log_;
    pid_t pid_ = -1;
    int input_ = -1, output_ = -1;
    std::string seen_;
    size_t mark_ = 0;
    bool ended_ = false;
};

// A caller's steps: each waits for what the program sends, then types.
struct Step {
    std::string shown;
    std::string keys;
};

// What the door tells a caller when the game's files fail him (a turn that
// cannot be saved, or no save possible at all).
const std::string kToldTheSysop = "the sysop has been told.";

// Runs the program once with the steps; a step whose screen never comes
// (the program was killed) ends the script, and so does the door's notice
// that the sysop has been told, which is answered with a key. `told` says
// whether that notice came.
Ending run(const std::string& dir, const std::vector<std::string>& words, const Cut& cut,
           const std::vector<Step>& steps = {}, bool* told = nullptr) {
    KilledProgram program(dir, words, cut);
    if (told != nullptr) *told = false;
    for (const Step& step : steps) {
        int which = program.expect_one_of({step.shown, kToldTheSysop});
        if (which < 0) break;
        if (which == 1) {
            if (told != nullptr) *told = true;
            program.type(" ");
            break;
        }
        program.type(step.keys);
    }
    return program.wait();
}

// The names in `dir` that no finished run leaves: temporary files of any
// kind and the records of work in progress.
std::vector<std::string> leftovers(const fs::path& dir) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) found.push_back(name);
        if (name == "GAMEDAT.NEW") found.push_back(name);
    }
    return found;
}

std::vector<std::string> kept_copies(const fs::path& dir) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("GAMEDAT-", 0) == 0 || name.rfind("EVENTS-", 0) == 0) found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// How many lines of HALLFAME.DAT hold `text`; every line must be a record.
int hall_games(const TempDir& dir, const std::string& text) {
    std::istringstream hall(dir.read("HALLFAME.DAT"));
    int games = 0;
    for (std::string line; std::getline(hall, line);) {
        EXPECT_EQ(line.rfind("1|", 0), 0u) << line;
        if (line.find(text) != std::string::npos) ++games;
    }
    return games;
}

std::string world_of_seed(uint32_t seed) {
    GameState world;
    generate_world_from_seed(world, seed);
    return serialise_game(world);
}

// A game directory holding the three players' world and its news, a main
// menu, door.cfg and a caller's DOOR.SYS, and "web" for the bulletins.
void prepare_game(const TempDir& dir) {
    dir.write("door.cfg", "GAP\n" + dir.path() + "\n\n\n0\n");
    dir.write("DOOR.SYS", door_sys_file("Kate Marlowe"));
    dir.write("TW01.ANS", "MENU\r\n");
    dir.write("TW01.RIP", "MENU\r\n");
    dir.write("GAMEDAT.MAP", serialise_game(three_player_world()));
    dir.write("EVENTS.DAT", kNewsLog);
    fs::create_directory(dir.path() + "/web");
}

// Runs `body` at every point of the kind `kind` in turn, on a fresh copy of
// the game each time, until a run ends before the point comes; `check` looks
// at what the cut and the start after it left. Returns the number of points.
long sweep(Cut::Kind kind, const std::function<Ending(const TempDir&, const Cut&)>& body,
           const std::function<void(const TempDir&, const Cut&, const Ending&)>& check) {
    for (long at = 1;; ++at) {
        TempDir dir;
        prepare_game(dir);
        const Cut cut{kind, at};
        Ending ending = body(dir, cut);
        if (!ending.cut) return at - 1;
        SCOPED_TRACE(cut_text(cut));
        check(dir, cut, ending);
        if (::testing::Test::HasFatalFailure() || at > 1000) return at;
    }
}

constexpr Cut::Kind kBothKinds[] = {Cut::Kind::kKill, Cut::Kind::kFail};

const std::vector<std::string> kNewGame = {"door.cfg", "--new-game", "--seed", "7"};
const std::vector<std::string> kBulletins = {"door.cfg", "--bulletins", "web"};
const std::vector<std::string> kCaller = {"door.cfg", "--stdio"};
const std::vector<std::string> kMaintain = {"door.cfg", "--maintain"};
// The sweeps' callers have RIPscrip terminals, which answer both queries at
// once: the terminal test then takes no time, where an ANSI terminal waits
// out its three seconds (a RIPscrip answer may follow a cursor report), too
// long for sweeps of this many runs.
const Step kTerminalAnswers = {"\x1b[6n", "RIPSCRIP015410\x1b[12;1R"};
// A caller who comes to the main menu and leaves.
const std::vector<Step> kLooksIn = {kTerminalAnswers, {"MENU", "L"}};

// The start after a cut: at odd points the bulletins, at even ones a caller's
// door and then the bulletins; either settles what the cut left.
void start_after(const TempDir& dir, const Cut& cut) {
    if (cut.at % 2 == 0) {
        EXPECT_EQ(run(dir.path(), kCaller, kWhole, kLooksIn).exit_code, 0);
    }
    EXPECT_EQ(run(dir.path(), kBulletins, kWhole).exit_code, 0);
}

// The number of the last file operation that holds `what` (" rename
// GAMEDAT.MAP") in a whole run of `words` and `steps`, on a copy of the game
// that `prepare` sets up; 0 when there is none.
long operation_number(const std::function<void(const TempDir&)>& prepare,
                      const std::vector<std::string>& words, const std::vector<Step>& steps,
                      const std::string& what) {
    TempDir trial;
    prepare_game(trial);
    prepare(trial);
    const Ending whole = run(trial.path(), words, Cut{Cut::Kind::kFail, 1000000}, steps);
    long number = 0;
    for (size_t i = 0; i < whole.operations.size(); ++i)
        if (whole.operations[i].find(what) != std::string::npos) number = static_cast<long>(i) + 1;
    return number;
}

// A command that ended with exit code 0 has done its work, cut or not: a
// failure it met is one it may pass over (a stale file it could not remove).
bool said_done(const Cut& cut, const Ending& ending) {
    return cut.kind == Cut::Kind::kFail && ending.exit_code == 0;
}

// After the start that settled a new game, by --new-game or a season's end:
// the old game as it was, with no kept copy, no hall of fame and the old
// SEASON.DAT (`old_season`, "" for none); or the new game, the old one kept
// whole under both dated names and in the hall of fame once (`hall_entry`),
// an empty news log and the new game's first day. True for the new game.
bool expect_old_or_new_game(const TempDir& dir, const std::string& old_season,
                            const std::string& hall_entry) {
    const std::string old_world = serialise_game(three_player_world());
    EXPECT_EQ(leftovers(dir.path()), std::vector<std::string>{});
    const std::string scores = dir.read("web/SCORES.ASC");
    if (dir.read("GAMEDAT.MAP") == old_world) {
        EXPECT_EQ(kept_copies(dir.path()), std::vector<std::string>{});
        EXPECT_EQ(dir.read("EVENTS.DAT"), kNewsLog);
        EXPECT_NE(scores.find("ALDRIC THE BOLD"), std::string::npos);
        EXPECT_FALSE(dir.exists("HALLFAME.DAT"));
        if (old_season.empty()) {
            EXPECT_FALSE(dir.exists("SEASON.DAT"));
        } else {
            EXPECT_EQ(dir.read("SEASON.DAT"), old_season);
        }
        return false;
    }
    std::vector<std::string> kept = kept_copies(dir.path());
    EXPECT_EQ(kept.size(), 2u);
    if (kept.size() == 2) {
        EXPECT_TRUE(dir.read(kept[0]) == kNewsLog);   // EVENTS-...
        EXPECT_TRUE(dir.read(kept[1]) == old_world);  // GAMEDAT-...
    }
    EXPECT_EQ(dir.read("EVENTS.DAT"), "");
    EXPECT_EQ(scores.find("ALDRIC THE BOLD"), std::string::npos);
    EXPECT_EQ(hall_games(dir, hall_entry), 1);
    EXPECT_EQ(dir.read("SEASON.DAT").rfind("begun ", 0), 0u);
    EXPECT_NE(dir.read("SEASON.DAT"), old_season);
    return true;
}

}  // namespace

// Cut at any point of a new game, the next start (the bulletins, or a
// caller's door) finds either the old game, with no dated copies, or the new
// game, with both dated copies and an empty news log; the bulletins show that
// game.
TEST(KillPoints, ANewGameIsAllOrNothing) {
    const std::string new_world = world_of_seed(7);
    for (Cut::Kind kind : kBothKinds) {
        long points = sweep(
            kind, [](const TempDir& dir, const Cut& cut) { return run(dir.path(), kNewGame, cut); },
            [&](const TempDir& dir, const Cut& cut, const Ending& ending) {
                start_after(dir, cut);
                bool begun = expect_old_or_new_game(dir, "", "|new-game|A|ALDRIC THE BOLD|");
                if (begun) {
                    EXPECT_TRUE(dir.read("GAMEDAT.MAP") == new_world);
                }
                if (said_done(cut, ending)) {
                    EXPECT_TRUE(begun);
                }
            });
        EXPECT_GE(points, 10);
    }
}

// A new game killed when the old game was kept and before the new world was
// written, and then GAMEDAT.MAP removed by hand: the kept copy is the only
// copy of the players' world left, and the next start keeps it (and begins a
// world of its own). The kept news goes, as EVENTS.DAT still holds it.
TEST(KillPoints, ACutNewGameNeverRemovesTheOnlyCopyOfTheOldWorld) {
    TempDir dir;
    prepare_game(dir);
    const std::string old_world = dir.read("GAMEDAT.MAP");
    const long rename_world =
        operation_number([](const TempDir&) {}, kNewGame, {}, " rename GAMEDAT.MAP");
    ASSERT_GT(rename_world, 0);
    ASSERT_TRUE(run(dir.path(), kNewGame, Cut{Cut::Kind::kKill, rename_world}).cut);
    ASSERT_EQ(kept_copies(dir.path()).size(), 2u);
    fs::remove(dir.path() + "/GAMEDAT.MAP");
    EXPECT_EQ(run(dir.path(), kCaller, kWhole, kLooksIn).exit_code, 0);
    std::vector<std::string> kept = kept_copies(dir.path());
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back().rfind("GAMEDAT-", 0), 0u);
    EXPECT_TRUE(dir.read(kept.back()) == old_world);
    EXPECT_FALSE(dir.exists("GAMEDAT.NEW"));
    EXPECT_TRUE(dir.exists("GAMEDAT.MAP"));
}

// A defeated player's visit writes his LOSER mark; when that save fails he
// is told at once that nothing can be saved, and the door ends with the
// report, as after a turn's failed save.
TEST(KillPoints, ADefeatedPlayersFailedSaveIsToldToHim) {
    TempDir dir;
    prepare_game(dir);
    GameState world = three_player_world();
    world.players[3].name = "KATE MARLOWE";  // owns nothing: defeated at sign-in
    world.players[3].status = "ACTIVE";
    dir.write("GAMEDAT.MAP", serialise_game(world));
    const std::vector<Step> visit = {
        kTerminalAnswers, {"MENU", "G"}, {"DEFEATED", " "}, {"MENU", "L"}};
    const long save = operation_number(
        [&world](const TempDir& trial) {
            trial.write("GAMEDAT.MAP", serialise_game(world));
            trial.write("TW03.RIP", "DEFEATED\r\n");
        },
        kCaller, visit, " rename GAMEDAT.MAP");
    ASSERT_GT(save, 0);
    bool told = false;
    const Ending ending = run(dir.path(), kCaller, Cut{Cut::Kind::kFail, save}, visit, &told);
    EXPECT_TRUE(told);
    EXPECT_EQ(ending.exit_code, 10);
    EXPECT_TRUE(dir.read("GAMEDAT.MAP") == serialise_game(world));
}

// The end of a season cut at any point, by --maintain or by the first start
// of a day: the next start finds the old game as it was, or the new game of
// the date's seed with the old one kept and in the hall of fame.
TEST(KillPoints, ASeasonsEndIsAllOrNothing) {
    const std::string old_season = "begun 20000101\nmaintained 20000101\n";
    for (Cut::Kind kind : kBothKinds) {
        for (bool by_the_door : {false, true}) {
            SCOPED_TRACE(by_the_door ? "the first start of a day" : "--maintain");
            long points = sweep(
                kind,
                [&](const TempDir& dir, const Cut& cut) {
                    dir.write("door.cfg", "GAP\n" + dir.path() + "\n\n\n0\nSEASON 30\n");
                    dir.write("SEASON.DAT", old_season);
                    if (by_the_door) return run(dir.path(), kCaller, cut, kLooksIn);
                    return run(dir.path(), kMaintain, cut);
                },
                [&](const TempDir& dir, const Cut& cut, const Ending& ending) {
                    start_after(dir, cut);
                    bool begun =
                        expect_old_or_new_game(dir, old_season, "|season|A|ALDRIC THE BOLD|");
                    // The door notes a failure of the day's work in the call
                    // log and goes on; --maintain says it with its exit code.
                    if (!by_the_door && said_done(cut, ending)) {
                        EXPECT_TRUE(begun);
                    }
                });
            EXPECT_GE(points, 10);
        }
    }
}

// The sysop's commands and the door's day's work that free seats: cut at any
// point, the next start finds the old world with the old news, or the seat
// free with the news of it in the log exactly once, after the old news. The
// first seat of the three players' game had its last turn long ago;
// `news_line` is how the news of its freeing begins. `says_done` tells
// whether exit code 0 means the seat was freed (it does not for the door,
// which notes a failed day's work and goes on).
void expect_seat_freed_or_not(const std::function<Ending(const TempDir&, const Cut&)>& freeing,
                              const std::string& news_line, bool says_done) {
    GameState before = three_player_world();
    before.players[0].last_played = {2000, 1, 1, 6};
    const std::string old_world = serialise_game(before);
    for (Cut::Kind kind : kBothKinds) {
        long points = sweep(
            kind,
            [&](const TempDir& dir, const Cut& cut) {
                dir.write("GAMEDAT.MAP", old_world);
                return freeing(dir, cut);
            },
            [&](const TempDir& dir, const Cut& cut, const Ending& ending) {
                start_after(dir, cut);
                EXPECT_EQ(leftovers(dir.path()), std::vector<std::string>{});
                EXPECT_FALSE(dir.exists("GAMEDAT.TRN"));
                GameState state;
                ASSERT_TRUE(deserialise_game(dir.read("GAMEDAT.MAP"), state));
                if (state.players[0].name == "ALDRIC THE BOLD") {
                    EXPECT_TRUE(dir.read("GAMEDAT.MAP") == old_world);
                    EXPECT_EQ(dir.read("EVENTS.DAT"), kNewsLog);
                    if (says_done) {
                        EXPECT_FALSE(said_done(cut, ending));
                    }
                    return;
                }
                EXPECT_EQ(state.players[0].name, "none");
                const std::string news = dir.read("EVENTS.DAT");
                ASSERT_EQ(news.substr(0, kNewsLog.size()), kNewsLog);
                const std::string added = news.substr(kNewsLog.size());
                EXPECT_EQ(added.rfind(news_line, 0), 0u) << added;
                EXPECT_EQ(added.find("\r\n"), added.size() - 2) << added;
            });
        EXPECT_GE(points, 5);
    }
}

TEST(KillPoints, RemovingAPlayerFreesTheSeatWithItsNewsOrNothing) {
    expect_seat_freed_or_not(
        [](const TempDir& dir, const Cut& cut) {
            return run(dir.path(), {"door.cfg", "--remove-player", "A"}, cut);
        },
        "ALDRIC THE BOLD has left the realm; the lands fall to nobody.", true);
}

TEST(KillPoints, APurgeFreesTheSeatWithItsNewsOrNothing) {
    for (bool by_the_door : {false, true}) {
        SCOPED_TRACE(by_the_door ? "the first start of a day" : "--maintain");
        expect_seat_freed_or_not(
            [by_the_door](const TempDir& dir, const Cut& cut) {
                dir.write("door.cfg", "GAP\n" + dir.path() + "\n\n\n0\nPURGE 30\n");
                if (by_the_door) return run(dir.path(), kCaller, cut, kLooksIn);
                return run(dir.path(), kMaintain, cut);
            },
            "ALDRIC THE BOLD has left the realm after ", !by_the_door);
    }
}

// Cut at any point of the bulletins, each page is the old one or a whole new
// one (all old when a page could not be made, all new when the command said
// it was done), and the next run of the
// bulletins leaves no temporary file in the bulletin directory, which may be
// a web server's folder.
TEST(KillPoints, TheBulletinsLeaveNoTemporaryFile) {
    const std::vector<std::string> pages = {"SCORES.ANS",  "SCORES.ASC", "SCORES.RIP",
                                            "scores.html", "news.html",  "NEWS.ASC",
                                            "HALL.ANS",    "HALL.ASC",   "hall.html"};
    for (Cut::Kind kind : kBothKinds) {
        long points = sweep(
            kind,
            [&](const TempDir& dir, const Cut& cut) {
                for (const std::string& page : pages) dir.write("web/" + page, "old\r\n");
                return run(dir.path(), kBulletins, cut);
            },
            [&](const TempDir& dir, const Cut& cut, const Ending& ending) {
                std::vector<std::string> left;
                size_t old_pages = 0;
                for (const std::string& page : pages) {
                    left.push_back(dir.read("web/" + page));
                    if (left.back() == "old\r\n") ++old_pages;
                }
                // The pages are put in place one rename after another, so
                // only a rename that fails can leave some of them new; the
                // command then says it failed.
                if (cut.kind == Cut::Kind::kFail) {
                    if (ending.exit_code == 0) {
                        EXPECT_EQ(old_pages, 0u);
                    } else if (ending.failed.find(" rename ") == std::string::npos) {
                        EXPECT_EQ(old_pages, pages.size()) << ending.failed;
                    }
                }
                ASSERT_EQ(run(dir.path(), kBulletins, kWhole).exit_code, 0);
                std::vector<std::string> names;
                for (const auto& entry : fs::directory_iterator(dir.path() + "/web"))
                    names.push_back(entry.path().filename().string());
                std::sort(names.begin(), names.end());
                std::vector<std::string> sorted = pages;
                std::sort(sorted.begin(), sorted.end());
                EXPECT_EQ(names, sorted);
                EXPECT_EQ(leftovers(dir.path()), std::vector<std::string>{});
                for (size_t i = 0; i < pages.size(); ++i) {
                    // A page is whole: the old one, or the one the next run wrote
                    // again (on the same day).
                    if (left[i] != "old\r\n") {
                        EXPECT_TRUE(left[i] == dir.read("web/" + pages[i])) << pages[i];
                    }
                }
            });
        EXPECT_GE(points, 6);
    }
}

// Cut at any point of a caller's visit with a turn: right after the cut the
// log holds no news of a turn that is not saved; after the next start, a
// saved turn has its news in the log exactly once, no temporary file is
// left, and a turn that was begun and not saved is marked for its player to
// be told. A turn that a failure kept from being saved was told to the caller
// at once, and the door ended with a run-time error.
TEST(KillPoints, AVisitSavesItsTurnAndItsNewsOrNeither) {
    const std::string old_world = serialise_game(three_player_world());
    const std::string turn_news = "KATE MARLOWE is taking his turn.\r\n";
    const std::vector<Step> plays = {kTerminalAnswers,
                                     {"MENU", "G"},
                                     {"Move Unit", "S"},
                                     {"Post-Move Phase", " "},
                                     {"MENU", "L"}};
    for (Cut::Kind kind : kBothKinds) {
        bool told = false;
        long points = sweep(
            kind,
            [&](const TempDir& dir, const Cut& cut) {
                return run(dir.path(), kCaller, cut, plays, &told);
            },
            [&](const TempDir& dir, const Cut& cut, const Ending& ending) {
                const bool saved = dir.read("GAMEDAT.MAP") != old_world;
                if (!saved) {
                    EXPECT_EQ(dir.read("EVENTS.DAT"), kNewsLog);
                    if (cut.kind == Cut::Kind::kFail) {
                        EXPECT_TRUE(told);
                        EXPECT_NE(ending.exit_code, 0);
                    }
                }
                const std::string record = dir.read("GAMEDAT.TRN");
                const bool begun = record.find("\nplaying ") != std::string::npos ||
                                   record.find("\nsaving ") != std::string::npos;
                EXPECT_EQ(run(dir.path(), kCaller, kWhole, kLooksIn).exit_code, 0);

                EXPECT_EQ(leftovers(dir.path()), std::vector<std::string>{});
                const std::string map = dir.read("GAMEDAT.MAP");
                if (!saved) {
                    ASSERT_TRUE(map == old_world);
                    EXPECT_EQ(dir.read("EVENTS.DAT"), kNewsLog);
                    EXPECT_EQ(dir.read("GAMEDAT.TRN"),
                              begun ? "tharnwold turns\ncut KATE MARLOWE\n" : "");
                    return;
                }
                GameState state;
                ASSERT_TRUE(deserialise_game(map, state));
                EXPECT_EQ(state.players[9].name, "KATE MARLOWE");
                EXPECT_EQ(state.players[9].turns_left, 2);
                EXPECT_EQ(dir.read("EVENTS.DAT"), kNewsLog + turn_news);
                EXPECT_FALSE(dir.exists("GAMEDAT.TRN"));
            });
        EXPECT_GE(points, 20);
    }
}
