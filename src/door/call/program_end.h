#pragma once
// Every end of the program goes through here, so that the door's shutdown runs
// exactly once whatever the reason: the game's own end, the door's ends
// (carrier, time, inactivity, F9), start-up errors and run-time errors. An end
// unwinds to run_door(), which records it in the call's session, runs
// door_shutdown() and returns the code.

#include <string>

// Why a call ended.
enum class CallEnd {
    kCallerLeft,    // the game's main line ended: the caller chose to leave
    kIdle,          // no key for about three minutes
    kTimeExpired,   // the caller's time ran out
    kCarrierLost,   // the caller hung up or the line failed
    kStopped,       // a signal from the BBS (SIGHUP, SIGTERM, SIGINT)
    kSysopQuit,     // the sysop pressed F9
    kKeyboardGone,  // a local call whose keyboard closed
    kRuntimeError,  // a run-time error report
    kStartupError,  // the door could not start
};

// The end of a call whose line was lost: a stop signal, or the carrier.
CallEnd line_lost_reason();

struct ProgramEnd {
    int exit_code;
    CallEnd reason = CallEnd::kCallerLeft;  // for the call log
    // A start-up or run-time error's report ("" for the other ends), for the
    // local console, the call log and standard error.
    std::string report;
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

// Ends the program with the error's code and its report, "\376 RUN-TIME
// ERROR <code>: <detail>", which the local console shows on a line of its
// own and standard error gets.
[[noreturn]] void runtime_error_report(RuntimeError error, const std::string& detail);

// A start-up error of the door: the local console shows two BEL characters,
// the message and a line end, and standard error gets the message too (where
// BBS packages log it); the program ends with code 0.
[[noreturn]] void startup_error(const std::string& message);
