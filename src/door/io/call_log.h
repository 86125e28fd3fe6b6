#pragma once
// The call log: one line when a call starts (node, caller, line, modes) and
// one when it ends (why, after how many minutes, whether a turn was played),
// with a note between them where the sysop needs one. Each line goes to
// standard error, which BBS packages log for their doors, and is appended to
// the file of the configuration's LOG setting when there is one. Log lines are
// data: names from drop files are shown in UTF-8 with every control byte as
// its code page 437 glyph, so nothing a caller calls himself can break a line
// or steer the terminal the log is read on.

#include <string>

#include "door/call/program_end.h"

class Clock;
struct Session;

// The start line, once the door has started (the line is open); a caller on
// standard input whose input is already at its end is noted there.
void call_log_start(Session& session, bool caller_on_standard_input);
// A note about the call in progress, in code page 437 like every text of the
// door (names from drop files included: the log makes them harmless).
void call_log_note(const Session& session, const std::string& text);
// A line of the log for the sysop's commands, which have no call: "2026-12-18
// 10:04:05 tharnwold " + `who` + ": " + `text` (code page 437), in UTF-8,
// without its line end.
std::string call_log_line(Clock& clock, const std::string& who, const std::string& text);
// Appends a whole line (a line end is added) to the LOG file, never through
// a symbolic link.
bool append_to_call_log(const std::string& path, const std::string& line, std::string& error);
// A name as the log shows it, in double quotes, with `"` and `\` in it
// escaped by a backslash.
std::string call_log_quoted(const std::string& name);
// The end line. `exit_code` names a run-time error; `detail` is the start-up
// error's message or the run-time error's report, whose cause the line gives.
void call_log_end(const Session& session, CallEnd reason, int exit_code, const std::string& detail);

// The text of a log line without its time stamp (for the tests and the
// end line): "node N: " and `text`; "door.cfg: " and `text`, naming the node
// by its configuration file, when the drop file could not be read.
std::string call_log_text(const Session& session, const std::string& text);
