#pragma once
// Every end of the program goes through here, so that the door's shutdown runs
// exactly once whatever the reason: the game's own end, the door's ends
// (carrier, time, inactivity, F9), start-up errors and run-time errors. An end
// unwinds to door_main(), which runs door_shutdown() and returns the code.

#include <string>

#include "door/call_log.h"

struct ProgramEnd {
    int exit_code;
    CallEnd reason = CallEnd::kCallerLeft;  // for the call log
    std::string detail;                     // a start-up error's message
};

[[noreturn]] void end_program(int exit_code, CallEnd reason = CallEnd::kCallerLeft);

// Exit codes of the run-time error reports; each names what failed.
enum class RuntimeError {
    kSaveFailed = 10,           // GAMEDAT.MAP could not be written
    kLoadFailed = 11,           // GAMEDAT.MAP missing, unreadable or short
    kEventLogFailed = 12,       // EVENTS.DAT could not be appended to
    kInstructionsMissing = 13,  // an instructions page could not be read
    kScreenFileRead = 14,       // a screen file failed in the middle of reading
    kDirectoryLost = 15,        // the working directory could not be restored after the shell
    kGameLockFailed = 16,       // the game directory's lock file could not be used
};

// Writes the report ("\376 RUN-TIME ERROR <code>: <detail>") to the local
// console and to standard error, then ends the program with the error's code.
[[noreturn]] void runtime_error_report(RuntimeError error, const std::string& detail);

// A start-up error of the door: two BEL characters, the message and a line end
// on the local console (and on standard error when the local console is not a
// terminal, where BBS packages log it); then the program ends with code 0.
[[noreturn]] void startup_error(const std::string& message);

// Reports of start-up and run-time errors, kept to be written to standard
// error once the local terminal has been given back (where BBS packages log
// them, and where the sysop can still read them after the door's screen is gone).
#include <vector>
extern std::vector<std::string>& deferred_error_reports;  // part of the call's session
