#pragma once
// The tests of the caller's terminal: whether it answers the RIPscrip query
// and the ANSI cursor-position query.

struct Session;

// The ANSI test alone (the sysop chat of a plain-text call): true when the
// terminal answers the cursor-position query; always true in a local call.
bool detect_ansi(Session& session);

struct TerminalModes {
    bool rip = false;
    bool ansi = false;
};
// The terminal test at the start of a call: the RIPscrip query as a line and
// the ANSI query right behind it, and both answers read from the one stream,
// ending as soon as they are complete (at most the ANSI test's wait for a
// terminal that answers nothing). A local logon sends the RIPscrip query to
// the local screen only and takes ANSI at once. A hang-up ends the program.
TerminalModes detect_terminal(Session& session);
