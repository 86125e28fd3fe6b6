#pragma once
// Sending prepared files (RIPscrip scripts, ANSI art, text) to the caller,
// with an optional pause every 24 lines, and the tests of the caller's terminal.

#include <string>

// Whether a file stops every 24 lines with the "more" prompt, or runs through.
enum class FilePaging { kNonstop, kPaged };
void door_show_file(const std::string& name, FilePaging paging);
// The ANSI test alone (the sysop chat of a plain-text call): true when the
// terminal answers the cursor-position query; always true in a local call.
bool detect_ansi();

struct TerminalModes {
    bool rip = false;
    bool ansi = false;
};
// The terminal test at the start of a call: the RIPscrip query as a line and
// the ANSI query right behind it, and both answers read from the one stream,
// ending as soon as they are complete (at most the ANSI test's wait for a
// terminal that answers nothing). A local logon sends the RIPscrip query to
// the local screen only and takes ANSI at once. A hang-up ends the program.
TerminalModes detect_terminal();
