#pragma once
// Shared helpers of the test suites: a temporary game directory, a whole door
// session on the fake platform, and byte strings made readable on a mismatch.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "door/platform/fake_platform.h"
#include "door/session.h"
#include "state/dice.h"
#include "state/game_state.h"
#include "state/news_log.h"

// Creates a fresh directory, makes it the working directory for the test, and
// removes it afterwards.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

  private:
    std::string path_;
    std::string previous_;
};

// The exit code with which `call` ended the program, or -1 when it returned;
// the end is recorded in `session` as the door records it.
int exit_code_of(Session& session, const std::function<void()>& call);

// A fresh world and dice for a test, and the helpers that set them up.
struct TestWorld {
    // Square (x, y) and slot n of the world.
    MapCell& cell_at(int x, int y) { return ::cell_at(world, x, y); }
    PlayerSlot& player_slot(int n) { return ::player_slot(world, n); }
    // Sets one square of the world.
    MapCell& put(int x, int y, char terrain, char unit = '-', int owner = 0, int population = 0,
                 int moves = 0);
    // A slot taken by a player.
    PlayerSlot& active_player(int n, const std::string& name = "PLAYER");
    // The next draws of the dice return `values`, one after another (a draw
    // of n returns its value modulo n); the generator steps on as it would.
    void choose_draws(const std::vector<uint16_t>& values);
    // The next "1d6" rolls come out as `faces`, one after another.
    void roll_next(const std::vector<int>& faces);

    GameState world;
    Dice dice;
    NewsLog news;  // what the rules of a turn on `world` told
};

// A whole run of the program on the fake platform, in a temporary directory:
// the door's session, and the world and dice of the game's main line, are
// the run's own.
class DoorSession {
  public:
    explicit DoorSession(FakePlatform::Options options = {});
    // Runs the door once with the words (the command line after the program
    // name) and the game's main line; returns the exit code.
    int run(const std::vector<std::string>& words);
    // The local screen's row as text (80 characters, trailing blanks kept).
    std::string screen_row(int row) const;

    TempDir dir;
    FakePlatform fake;
    Session door;
    GameState world;
    Dice dice;
};

// A DOOR.SYS as a BBS writes it for one caller (LF line ends): COM1 at 38400,
// the name on line 10, minutes left on line 19, "GR" (ANSI) or "NG" on line 20.
std::string door_sys_file(const std::string& name, int minutes_left = 60, bool ansi = true);

// Writes door.cfg (type GAP, drop file in the session's directory) and a
// DOOR.SYS for `name`; returns the command line of a caller on standard input
// and output: {"door.cfg", "--stdio"}.
std::vector<std::string> stdio_caller(DoorSession& session, const std::string& name);

// The line end of door_writeln in ANSI mode when grey on black is in force.
inline constexpr const char* kAnsiLineEnd = "\x1b[0;37;40m\r\n\x1b[0;37;40m";

// What the door sends an ANSI terminal that is not RIPscrip, with CHARSET
// AUTO, to test it for UTF-8 ("é" in UTF-8 at column 1 and the cursor query),
// and what rubs it out after the answer; and the answers of a terminal that
// shows UTF-8 (one column) and of one that shows code page 437 (two).
inline const std::string kUtf8Test = "\r\xc3\xa9\x1b[6n";
inline const std::string kUtf8TestRubOut = "\r\x1b[K";
inline const std::string kUtf8TestAnswer = "\x1b[12;2R";
inline const std::string kCp437TestAnswer = "\x1b[12;3R";

// Escapes control and high bytes ("\x1b", "\r") so two strings can be compared by eye.
std::string visible(const std::string& bytes);

// Fails with both sides shown from the first differing byte.
::testing::AssertionResult bytes_equal(const std::string& expected, const std::string& actual);

// The path of a file that ships with the game (under data/).
std::string shipped_data(const std::string& name);
