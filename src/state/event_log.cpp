#include "state/event_log.h"

#include "door/call/program_end.h"
#include "door/platform/files.h"

// The line goes out whole with its CR LF in one append, so a line is complete
// on disk as soon as this returns, and lines from several nodes never mix. A
// missing file is created; an existing one is never truncated or rewritten.
// The log is the game's own file: a symbolic link in its place is refused, so
// the news is never written outside the game directory.
// A player's name is part of some lines and comes from the BBS's drop file:
// control bytes in it are written as "?", so every entry stays one line.
void event_log(const std::string& text) {
    std::string line = text;
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    std::string error;
    if (!append_whole_line(kEventLogName, line + "\r\n", error, Links::kRefuse))
        runtime_error_report(RuntimeError::kEventLogFailed,
                             "the news could not be written: " + error);
}
