#pragma once
// How the sysop's commands end their work: nothing when it was done, else the
// exit code and the message that says why not.

#include <optional>
#include <string>

#include "door/platform/file_lock.h"
#include "main/sysop_commands.h"
#include "state/game_state.h"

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

// Reads GAMEDAT.MAP of the working directory whole, never through a symbolic
// link; the caller holds the game's lock.
Outcome read_world(GameState& world);
