#pragma once
// The sysop's commands, run from the BBS's nightly event, from cron or by
// hand, without a caller and without taking over the terminal. All work on
// the game in the working directory, as the door does:
//
//   tharnwold CONFIG --bulletins DIR        the score bulletins, the web pages,
//                                           the news and the hall of fame,
//                                           written into DIR
//   tharnwold CONFIG --new-game [--seed N]  the old game kept under dated
//                                           names, and a new world
//   tharnwold CONFIG --players [--tsv]      one line per seat
//   tharnwold CONFIG --remove-player WHO    a seat freed for the next newcomer
//   tharnwold CONFIG --maintain             the nightly work of a season
//
// Given together, the new game is started first and its bulletins written.

#include <string>

#include "door/door_startup.h"
#include "door/platform/platform.h"

// Exit codes. Where the door has a run-time error about the same file, the
// code is the same.
enum class SysopExit {
    kDone = 0,
    kCommandLine = 2,       // the command line or the configuration file is wrong
    kNoSuchPlayer = 3,      // --remove-player named no player's seat, or more than one
    kSaveFailed = 10,       // the new GAMEDAT.MAP could not be written
    kGameUnreadable = 11,   // GAMEDAT.MAP is missing, unreadable or short
    kNewsFailed = 12,       // EVENTS.DAT could not be read (or emptied for a new game)
    kLockFailed = 16,       // GAMEDAT.LCK could not be used
    kBulletinsFailed = 17,  // a bulletin or web page could not be written
    kGameInUse = 18,        // a player is in the game
};

// The bulletin command waits this long for a player's visit to end: the
// door's turns take minutes, and a nightly run may wait a little.
constexpr int kBulletinLockWaitMs = 60000;
// A new game waits only for readers of the game (bulletins hold the lock for
// the moment it takes to read two files); a player in the game refuses it.
constexpr int kNewGameLockWaitMs = 2000;
// How much of the end of EVENTS.DAT the news is taken from: the latest
// entries fit many times over.
constexpr size_t kNewsTailBytes = 64 * 1024;

// The command line names one of the commands (--bulletins, --new-game,
// --seed, --players, --tsv, --remove-player, --maintain).
bool is_sysop_command(const DoorCommandLine& command_line);

// What a command says: `out` for what it did, `err` for why it failed, each
// a run of lines ending in "\n", in UTF-8 (the door's code page 437 texts,
// names from drop files included, with every byte shown as its glyph).
struct SysopMessages {
    std::string out;
    std::string err;
    // Adds one line of code page 437 text (no line end in it) to `out` or `err`.
    void say(const std::string& line);
    void complain(const std::string& line);
};

// Runs the command named on the command line in the working directory;
// `clock` dates the bulletins, names the kept game and stamps the log lines
// of --maintain. Returns the exit code.
int run_sysop_command(const DoorCommandLine& command_line, Clock& clock, SysopMessages& messages);
