#pragma once
// What an operation on one of the game's files came to: done, or why not.
// The game's state never ends the program itself: the main line and the
// sysop's commands decide what a failure means for the call or the command.

#include <string>
#include <utility>

struct [[nodiscard]] GameFileResult {
    enum class Status {
        kDone,
        kAbsent,   // a read found no file of that name (and nothing else went wrong)
        kDamaged,  // a read found the file, and it is not a whole one
        kFailed,
    };
    Status status = Status::kDone;
    std::string cause;  // when not done: the file and the reason, in the game's words

    bool done() const { return status == Status::kDone; }
    static GameFileResult failed(std::string cause) { return {Status::kFailed, std::move(cause)}; }
};
