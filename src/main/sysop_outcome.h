#pragma once
// What the sysop's commands have in common: their exit codes, how long they
// wait for the game's lock, what they say, and how they end their work:
// nothing when it was done, else the exit code and the message that says why
// not.

#include <cstddef>
#include <optional>
#include <string>

#include "door/call/program_end.h"
#include "door/platform/file_lock.h"
#include "state/game_state.h"
#include "state/news_log.h"

// Exit codes. Where the door has a run-time error about the same file, the
// code is that error's.
enum class SysopExit {
    kDone = 0,
    kCommandLine = 2,   // the command line or the configuration file is wrong
    kNoSuchPlayer = 3,  // --remove-player named no player's seat, or more than one
    // the new GAMEDAT.MAP could not be written
    kSaveFailed = static_cast<int>(RuntimeError::kSaveFailed),
    // GAMEDAT.MAP is missing, unreadable or short
    kGameUnreadable = static_cast<int>(RuntimeError::kLoadFailed),
    // EVENTS.DAT could not be read (or emptied for a new game)
    kNewsFailed = static_cast<int>(RuntimeError::kEventLogFailed),
    // GAMEDAT.LCK could not be used
    kLockFailed = static_cast<int>(RuntimeError::kGameLockFailed),
    kBulletinsFailed = 17,  // a bulletin or web page could not be written
    kGameInUse = 18,        // a player is in the game
};

// The bulletin command waits this long for a player's visit to end: the
// door's turns take minutes, and a nightly run may wait a little.
constexpr int kBulletinLockWaitMs = 60000;
// A new game waits only for readers of the game (bulletins hold the lock for
// the moment it takes to read two files); a player in the game refuses it.
constexpr int kNewGameLockWaitMs = 2000;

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

// A command that could not do its work: the exit code and the message.
struct Failure {
    SysopExit code;
    std::string message;  // one line or more, each without its line end, "\n" between
};

using Outcome = std::optional<Failure>;

inline Outcome fail(SysopExit code, const std::string& message) {
    return Failure{code, "\376 ERROR: " + message};
}

// Nothing when the game's lock is held; else why it is not: `busy` says
// what a player in the game kept from happening.
inline Outcome lock_outcome(FileLock::Result result, const std::string& error,
                            const std::string& busy) {
    switch (result) {
        case FileLock::Result::kLocked:
            break;
        case FileLock::Result::kBusy:
            return fail(SysopExit::kGameInUse, busy);
        case FileLock::Result::kFailed:
            return fail(SysopExit::kLockFailed, "The game cannot be locked: " + error + "!");
    }
    return std::nullopt;
}

// The game directory (the working directory), for messages.
std::string game_directory();
// A name is there, whatever it is (a symbolic link included); only a name
// that does not exist is not.
bool file_is_there(const std::string& path);

// Reads GAMEDAT.MAP of the working directory whole, never through a symbolic
// link; the caller holds the game's lock.
Outcome read_world(GameState& world);

// Writes the world a command changed, then the news of the change
// (save_with_news: a kill between the two leaves the news to the next start);
// `unchanged` ends the message when the world could not be written.
// kNewsFailed when the world is saved and its news is still to be written.
// The caller holds the game's lock alone, and `world_before` is the digest
// of the world as it read it.
Outcome save_change(const GameState& world, uint64_t world_before, const NewsLog& news,
                    const std::string& unchanged);
