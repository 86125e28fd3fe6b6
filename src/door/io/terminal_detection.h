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
    // What the test for UTF-8 found: it is made with CHARSET AUTO for a
    // terminal that answered the cursor query and is not RIPscrip.
    enum class Utf8Test {
        kNotMade,
        kUtf8,      // the test character took one column
        kCp437,     // it took more
        kNoAnswer,  // no cursor report came for it in the ANSI test's wait
    };
    Utf8Test utf8_test = Utf8Test::kNotMade;
};
// The terminal test at the start of a call: the RIPscrip query as a line and
// the ANSI query right behind it, and both answers read from the one stream,
// ending as soon as both are in (at most the ANSI test's wait: a RIPscrip
// answer is taken until its end). A local logon sends the RIPscrip query to
// the local screen only and takes ANSI at once. A hang-up ends the program.
//
// With CHARSET AUTO, an ANSI terminal that is not RIPscrip is tested for
// UTF-8 right after: the caller is sent, at column 1, the two bytes of "é" in
// UTF-8 and the cursor query once more. A terminal that shows UTF-8 puts one
// character there and reports column 2; one that shows code page 437 puts two
// ("├⌐"). The test ends on the report (at most the ANSI test's wait) and is
// rubbed out. The sysop's screen shows none of it.
TerminalModes detect_terminal(Session& session);

// Sets the caller's character set once the terminal's form is known (forced
// or found): UTF-8 when CHARSET UTF-8 says so or CHARSET AUTO's test found it,
// never for a RIPscrip terminal (RIPterm shows code page 437), else code page
// 437. The call log says which, and why. A local logon keeps code page 437.
void choose_character_set(Session& session, const TerminalModes& modes);
