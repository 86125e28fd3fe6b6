// The real program against files that are not what they seem: a FIFO or a
// device where a file belongs, files larger than their format holds, symbolic
// links that lead out of the game directory, a file-size limit, and what a
// save killed half-way leaves behind. Each ends in the start-up error or the
// run-time report of its file, and nothing outside the game directory, and
// nothing of the world, is lost. Every wait is bounded, so a door that hangs
// fails the test instead of holding it up.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "door/call/program_end.h"
#include "remote_caller.h"
#include "state/game_state.h"
#include "state/world_gen.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

const std::string kAnsiQuery = "\x1b[6n";
const std::string kAnsiAnswer = "\x1b[12;1R";
const std::string kMenu = "HOSTILE MENU";

// The world of a first start, made here so that a test can start with a save.
std::string first_world() {
    GameState world;
    Dice dice;
    generate_world(world, dice);
    return serialise_game(world);
}

// Every name in the directory that a save's temporary file would have.
std::vector<std::string> temporaries(const std::string& directory) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(directory)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("GAMEDAT.MAP.", 0) == 0) found.push_back(name);
    }
    return found;
}

// A case's name in the test's name, and in its messages.
template <class Case>
std::string label_of(const ::testing::TestParamInfo<Case>& shown) {
    return shown.param.label;
}
template <class Case>
requires requires(const Case& c) {
    c.label;
}
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.label;
}

bool link_exists(const fs::path& path) {
    std::error_code ignored;
    return fs::is_symlink(fs::symlink_status(path, ignored));
}

class HostileFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        write_door32_call(dir.path(), 0, 0);
        dir.write("TW01.ANS", kMenu + "\r\n");
    }

    // Starts the door on standard input and output.
    void start(const std::string& config = "door.cfg") {
        door.start(dir.path(), {config, "--stdio"}, to_door.read_fd, from_door.write_fd);
        to_door.close_read();
        from_door.close_write();
        caller = std::make_unique<RemoteCaller>(from_door.read_fd, to_door.write_fd);
        from_door.read_fd = -1;
        to_door.write_fd = -1;
    }

    // Answers the ANSI query and the UTF-8 test, as a code page 437 terminal.
    ::testing::AssertionResult answer_queries() {
        ::testing::AssertionResult asked = caller->expect(kAnsiQuery);
        if (!asked) return asked;
        caller->send(kAnsiAnswer);
        asked = caller->expect(kUtf8Test);
        if (asked) caller->send(kCp437TestAnswer);
        return asked;
    }
    ::testing::AssertionResult reach_menu() {
        ::testing::AssertionResult asked = answer_queries();
        return asked ? caller->expect(kMenu) : asked;
    }

    // One turn in which the player only ends the unit cycle and the turn; the
    // save follows the last key.
    void play_a_turn() {
        caller->send("G");
        ASSERT_TRUE(caller->expect("Move Units"));
        caller->send("S");
        ASSERT_TRUE(caller->expect("Post-Move Phase"));
        caller->send(" ");
    }

    std::string path(const std::string& name) const { return dir.path() + "/" + name; }

    TempDir dir;
    Pipe to_door;
    Pipe from_door;
    ChildDoor door;
    std::unique_ptr<RemoteCaller> caller;
};

// --- Files that are no files, or too large ------------------------------------

enum class Stand { kFifo, kDevZero, kTooLarge };

struct StartUpCase {
    const char* label;
    const char* name;  // the file, in the game directory
    Stand stand;
    const char* error;  // what standard error holds (in UTF-8), before the file's name
};

class StartUpFile : public HostileFiles, public ::testing::WithParamInterface<StartUpCase> {};

// Puts the stand-in in place of the file at `path`; a file too large is the
// file as it was, grown past `limit` with blank lines (well formed but for
// its size).
void stand_in(const std::string& path, Stand stand, size_t limit) {
    if (stand != Stand::kTooLarge) ::unlink(path.c_str());
    switch (stand) {
        case Stand::kFifo:
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
            break;
        case Stand::kDevZero:
            ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0);
            break;
        case Stand::kTooLarge: {
            std::string bytes;
            {
                std::ifstream in(path, std::ios::binary);
                bytes.assign(std::istreambuf_iterator<char>(in), {});
            }
            bytes.resize(limit + 1, '\n');
            std::ofstream(path, std::ios::binary) << bytes;
            break;
        }
    }
}

// A configuration or drop file is read before anything is sent: the door ends
// with the start-up error of that file at once, never waiting on a FIFO and
// never reading a device.
TEST_P(StartUpFile, EndsWithItsStartUpError) {
    const StartUpCase& c = GetParam();
    stand_in(path(c.name), c.stand, 65536);
    start(c.name == std::string("node.cfg") ? "node.cfg" : "door.cfg");
    EXPECT_EQ(door.wait_for_exit(), 0);
    const std::string reported = door.standard_error();
    size_t error = reported.find(c.error);
    EXPECT_NE(error, std::string::npos) << reported;
    EXPECT_NE(reported.find(c.name, error), std::string::npos) << reported;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, StartUpFile,
    ::testing::Values(StartUpCase{"ConfigFifo", "node.cfg", Stand::kFifo,
                                  "\xE2\x96\xA0 Error in configuration file 'node.cfg'!"},
                      StartUpCase{"ConfigDevZero", "node.cfg", Stand::kDevZero,
                                  "\xE2\x96\xA0 Error in configuration file 'node.cfg'!"},
                      StartUpCase{"ConfigTooLarge", "door.cfg", Stand::kTooLarge,
                                  "\xE2\x96\xA0 Error in configuration file 'door.cfg'!"},
                      StartUpCase{"DropFileFifo", "DOOR32.SYS", Stand::kFifo,
                                  "\xE2\x96\xA0 ERROR reading from file: "},
                      StartUpCase{"DropFileDevZero", "DOOR32.SYS", Stand::kDevZero,
                                  "\xE2\x96\xA0 ERROR reading from file: "},
                      StartUpCase{"DropFileTooLarge", "DOOR32.SYS", Stand::kTooLarge,
                                  "\xE2\x96\xA0 ERROR reading from file: "}),
    label_of<StartUpCase>);

struct GameFileCase {
    const char* label;
    const char* name;
    Stand stand;
    size_t limit;
    const char* keys;  // sent at the main menu, to reach the file
    RuntimeError report;
};

class GameDirectoryFile : public HostileFiles,
                          public ::testing::WithParamInterface<GameFileCase> {};

// A screen, an instructions page or the save that is no regular file, or
// larger than its format holds, ends the door with the run-time report of
// that file as soon as it is read.
TEST_P(GameDirectoryFile, EndsWithItsRunTimeReport) {
    const GameFileCase& c = GetParam();
    dir.write("ARKL.TXT", "The first page.\r\n");
    if (c.name != std::string("GAMEDAT.MAP")) dir.write("GAMEDAT.MAP", first_world());
    if (c.stand == Stand::kTooLarge) dir.write(c.name, "");
    stand_in(path(c.name), c.stand, c.limit);
    start();
    ASSERT_TRUE(answer_queries());
    if (*c.keys != '\0') {
        ASSERT_TRUE(caller->expect(kMenu));
        caller->send(c.keys);
    }
    EXPECT_EQ(door.wait_for_exit(), static_cast<int>(c.report));
    EXPECT_NE(door.standard_error().find(c.name), std::string::npos) << door.standard_error();
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, GameDirectoryFile,
    ::testing::Values(
        GameFileCase{"ScreenFifo", "TW01.ANS", Stand::kFifo, 0, "", RuntimeError::kScreenFileRead},
        GameFileCase{"ScreenDevZero", "TW01.ANS", Stand::kDevZero, 0, "",
                     RuntimeError::kScreenFileRead},
        GameFileCase{"ScreenTooLarge", "TW01.ANS", Stand::kTooLarge, 1 << 20, "",
                     RuntimeError::kScreenFileRead},
        GameFileCase{"PageFifo", "ARKL.TXT", Stand::kFifo, 0, "I",
                     RuntimeError::kInstructionsMissing},
        GameFileCase{"PageTooLarge", "ARKL.TXT", Stand::kTooLarge, 65536, "I",
                     RuntimeError::kInstructionsMissing},
        GameFileCase{"SaveFifo", "GAMEDAT.MAP", Stand::kFifo, 0, "", RuntimeError::kLoadFailed},
        GameFileCase{"SaveDevZero", "GAMEDAT.MAP", Stand::kDevZero, 0, "",
                     RuntimeError::kLoadFailed}),
    label_of<GameFileCase>);

// --- Symbolic links out of the game directory --------------------------------

// When the door reaches the file: at start, at G, or when a turn is saved.
enum class Reach { kStart, kVisit, kTurn };

struct LinkCase {
    const char* label;
    const char* name;    // the game's file, made a link to elsewhere/target
    bool target_exists;  // the link leads to a file, or nowhere
    Reach reach;
    RuntimeError report;
};

class GameFileLink : public HostileFiles, public ::testing::WithParamInterface<LinkCase> {};

// The news log, the lock and the save are never reached through a link: the
// door stops with that file's report, the file elsewhere is neither read,
// written nor created, and the link stays as it was.
TEST_P(GameFileLink, IsRefused) {
    const LinkCase& c = GetParam();
    const std::string world = first_world();
    if (c.name != std::string("GAMEDAT.MAP")) dir.write("GAMEDAT.MAP", world);
    const std::string target = path("elsewhere/target");
    const std::string outside = c.name == std::string("GAMEDAT.MAP") ? world : "outside\r\n";
    fs::create_directories(path("elsewhere"));
    if (c.target_exists) dir.write("elsewhere/target", outside);
    ASSERT_EQ(::symlink(target.c_str(), path(c.name).c_str()), 0);
    start();
    if (c.reach == Reach::kStart) {
        ASSERT_TRUE(answer_queries());
    } else {
        ASSERT_TRUE(reach_menu());
        if (c.reach == Reach::kVisit) {
            caller->send("G");  // the visit takes the lock, and says it cannot save a turn
            ASSERT_TRUE(caller->expect("No turn can be saved right now: the sysop has been told."));
            caller->send(" ");
        } else {
            play_a_turn();  // the turn's news is written with its save
        }
    }
    EXPECT_EQ(door.wait_for_exit(), static_cast<int>(c.report));
    EXPECT_NE(door.standard_error().find(std::string(c.name) + " is a symbolic link"),
              std::string::npos)
        << door.standard_error();
    EXPECT_TRUE(link_exists(path(c.name)));
    if (c.target_exists) {
        EXPECT_TRUE(dir.read("elsewhere/target") == outside);
    } else {
        EXPECT_FALSE(fs::exists(target));
    }
}

INSTANTIATE_TEST_SUITE_P(Names, GameFileLink,
                         ::testing::Values(LinkCase{"NewsToAFile", "EVENTS.DAT", true, Reach::kTurn,
                                                    RuntimeError::kEventLogFailed},
                                           LinkCase{"NewsToNowhere", "EVENTS.DAT", false,
                                                    Reach::kTurn, RuntimeError::kEventLogFailed},
                                           LinkCase{"LockToNowhere", "GAMEDAT.LCK", false,
                                                    Reach::kVisit, RuntimeError::kGameLockFailed},
                                           LinkCase{"SaveToAFile", "GAMEDAT.MAP", true,
                                                    Reach::kStart, RuntimeError::kLoadFailed}),
                         label_of<LinkCase>);

// --- A file-size limit ------------------------------------------------------------

struct LimitCase {
    const char* label;
    long limit;          // bytes a file of the door may grow to
    size_t news_before;  // bytes of news already there
    RuntimeError report;
};

class FileSizeLimit : public HostileFiles, public ::testing::WithParamInterface<LimitCase> {};

// Past the limit a write fails like one on a full disk: the door stops with
// the report of the file instead of being killed by SIGXFSZ; no temporary
// file is left, and the news gains no half line. A save that fails keeps the
// old save whole; news that fails comes after its turn's save.
TEST_P(FileSizeLimit, GivesTheReportOfTheFile) {
    const LimitCase& c = GetParam();
    const std::string world = first_world();
    const std::string news(c.news_before, 'n');
    dir.write("GAMEDAT.MAP", world);
    dir.write("EVENTS.DAT", news);
    door.file_size_limit = c.limit;
    start();
    ASSERT_TRUE(reach_menu());
    play_a_turn();
    if (c.report == RuntimeError::kSaveFailed) {
        ASSERT_TRUE(caller->expect("Your turn could not be saved: the sysop has been told."));
        caller->send(" ");
    }
    EXPECT_EQ(door.wait_for_exit(), static_cast<int>(c.report)) << door.standard_error();
    if (c.report == RuntimeError::kSaveFailed) {
        EXPECT_TRUE(dir.read("GAMEDAT.MAP") == world);
    } else {
        EXPECT_EQ(dir.read("GAMEDAT.MAP").size(), world.size());
        EXPECT_FALSE(dir.read("GAMEDAT.MAP") == world);
    }
    EXPECT_EQ(temporaries(dir.path()), std::vector<std::string>{});
    EXPECT_TRUE(dir.read("EVENTS.DAT").substr(0, news.size()) == news);
    if (c.report == RuntimeError::kEventLogFailed) {
        EXPECT_EQ(dir.read("EVENTS.DAT").size(), news.size());
    }
    // The call log tells the sysop whether the turn is in the world.
    EXPECT_NE(door.standard_error().find(c.report == RuntimeError::kSaveFailed
                                             ? ", a turn in progress was not saved\n"
                                             : ", 1 turn played\n"),
              std::string::npos)
        << door.standard_error();
}

INSTANTIATE_TEST_SUITE_P(Files, FileSizeLimit,
                         ::testing::Values(LimitCase{"Save", 20000, 0, RuntimeError::kSaveFailed},
                                           LimitCase{"NewsLineAcrossTheLimit", 30000, 29990,
                                                     RuntimeError::kEventLogFailed},
                                           LimitCase{"NewsAtTheLimit", 30000, 30000,
                                                     RuntimeError::kEventLogFailed}),
                         label_of<LimitCase>);

// --- What a killed save leaves ---------------------------------------------------

// A save killed between naming its new file and the rename leaves
// GAMEDAT.MAP.<pid>.tmp; the next start removes it and nothing else.
TEST_F(HostileFiles, TheNextStartRemovesWhatAKilledSaveLeft) {
    const std::string world = first_world();
    dir.write("GAMEDAT.MAP", world);
    dir.write("GAMEDAT.MAP.4242.tmp", world.substr(0, 12000));
    dir.write("GAMEDAT.MAP.copy.tmp", "the sysop's own\r\n");
    start();
    ASSERT_TRUE(reach_menu());
    caller->send("L");
    EXPECT_EQ(door.wait_for_exit(), 0);
    EXPECT_EQ(temporaries(dir.path()), std::vector<std::string>{"GAMEDAT.MAP.copy.tmp"});
    EXPECT_TRUE(dir.read("GAMEDAT.MAP") == world);
}

}  // namespace
