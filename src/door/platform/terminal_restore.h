#pragma once
// Giving terminals back on every way out. The door changes two kinds of
// terminal: the sysop's, which it takes over for its local screen, and the
// caller's on standard input and output (a --stdio door started from a shell).
// What each looked like before is kept here, so that an exit, an abort or a
// fatal signal (SIGSEGV, SIGQUIT ...) that skips the door's own end still
// restores it, with nothing but async-signal-safe calls. The door's own end
// gives them back itself and disarms its entry first.

#include <termios.h>

// Which terminal an entry is: each is kept once.
enum class RestoreEntry { kSysopTerminal, kStdioLine };

struct TerminalToRestore {
    int settings_fd = -1;  // the terminal whose settings were changed
    struct termios settings {};
    int farewell_fd = -1;            // where `farewell` goes first; -1 for nowhere
    const char* farewell = nullptr;  // a literal that undoes the screen's modes
    int flags_fd = -1;               // a descriptor whose file status flags were changed
    int flags = 0;                   // its flags before
};

// Keeps `what` (whose `farewell` must outlive the program) and makes sure the
// exit handler and the fatal-signal handlers are in place.
void arm_restore(RestoreEntry entry, const TerminalToRestore& what);
// Forgets the entry: its terminal has been given back, or is the shell's now.
void disarm_restore(RestoreEntry entry);
