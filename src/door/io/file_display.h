#pragma once
// Sending prepared files (RIPscrip scripts, ANSI art, text) to the caller,
// with an optional pause every 24 lines, and the tests of the caller's terminal.

#include <string>

struct Session;

// Whether a file stops every 24 lines with the "more" prompt, or runs through.
enum class FilePaging { kNonstop, kPaged };
// How each line goes out: as a text line (in ANSI mode with the colour
// framing of every line end), or as a line of a RIPscrip screen for a RIPscrip
// terminal, followed by CR LF and nothing else: RIPterm drops a filled
// polygon whose last point is followed by anything but "|" or the line end.
enum class FileLines { kText, kRipscrip };
void door_show_file(Session& session, const std::string& name, FilePaging paging,
                    FileLines lines = FileLines::kText);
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
