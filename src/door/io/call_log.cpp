#include "door/io/call_log.h"

#include <cstdio>

#include "door/call/call_info.h"
#include "door/io/caller_line.h"
#include "door/io/time_left.h"
#include "door/platform/files.h"
#include "door/platform/platform.h"
#include "door/session.h"
#include "terminal/cp437.h"

namespace {

std::string two_digits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value < 0 ? 0 : value % 100);
    return text;
}

// "2026-12-18 10:04:05 ", the local time of the clock.
std::string time_stamp(Clock* clock) {
    if (clock == nullptr) return "";
    CalendarDate date = clock->today();
    int32_t seconds = clock->seconds_since_midnight();
    return std::to_string(date.year) + "-" + two_digits(date.month) + "-" + two_digits(date.day) +
           " " + two_digits(seconds / 3600) + ":" + two_digits(seconds / 60 % 60) + ":" +
           two_digits(seconds % 60) + " ";
}

// `text` is in code page 437, as every text of the door; the line leaves in UTF-8.
std::string stamped_line(Clock* clock, const std::string& text) {
    return cp437_to_utf8(time_stamp(clock) + "tharnwold " + text);
}

std::string stamped_line(const Session& session, const std::string& text) {
    return stamped_line(platform.clock, call_log_text(session, text));
}

void write_log_line(const Session& session, const std::string& text, bool to_standard_error) {
    std::string line = stamped_line(session, text);
    if (to_standard_error && platform.log_line) platform.log_line(line);
    const std::string& path = session.settings.call_log_path;
    if (path.empty()) return;
    std::string error;
    if (!append_to_call_log(path, line, error) && platform.log_line)
        platform.log_line(stamped_line(session, "the call log cannot be written: " + error));
}

std::string line_text(const Session& session) {
    const CallInfo& call = session.call;
    if (session.line.connection == nullptr) return "local";
    std::string label = session.line.connection->label();
    if (call.baud_rate != 0) label += " at " + std::to_string(call.baud_rate);
    return label;
}

// The cause of a run-time error report "\376 RUN-TIME ERROR <code>: <cause>",
// in brackets after a blank; "" for a report without one.
std::string cause_text(const std::string& report) {
    size_t colon = report.find(": ");
    if (colon == std::string::npos || colon + 2 >= report.size()) return "";
    return " (" + report.substr(colon + 2) + ")";
}

std::string end_text(CallEnd reason, int exit_code, const std::string& detail) {
    switch (reason) {
        case CallEnd::kCallerLeft:
            return "the caller left";
        case CallEnd::kIdle:
            return "idle for three minutes";
        case CallEnd::kTimeExpired:
            return "time expired";
        case CallEnd::kCarrierLost:
            return "carrier lost";
        case CallEnd::kStopped:
            return "stopped by signal " + std::to_string(platform.waiter != nullptr
                                                             ? platform.waiter->stop_requested()
                                                             : 0);
        case CallEnd::kSysopQuit:
            return "the sysop quit the door (F9)";
        case CallEnd::kKeyboardGone:
            return "the local keyboard closed";
        case CallEnd::kRuntimeError:
            // The report's cause, as standard error has it: "RUN-TIME ERROR 10:
            // the game could not be saved: ..." gives "run-time error 10 (the
            // game could not be saved: ...)".
            return "run-time error " + std::to_string(exit_code) + cause_text(detail);
        case CallEnd::kStartupError:
            break;
    }
    // A start-up message begins with the byte 254 and a blank.
    size_t from = detail.rfind("\376 ", 0) == 0 ? 2 : 0;
    return "start-up error: " + detail.substr(from);
}

}  // namespace

std::string call_log_line(Clock& clock, const std::string& who, const std::string& text) {
    return stamped_line(&clock, who + ": " + text);
}

bool append_to_call_log(const std::string& path, const std::string& line, std::string& error) {
    return append_whole_line(path, line + "\n", error, Links::kRefuse);
}

std::string call_log_quoted(const std::string& name) {
    // A quote or backslash in a name is escaped, so a name cannot close its
    // quotes and write fields of its own into the line.
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string call_log_text(const Session& session, const std::string& text) {
    const CallInfo& call = session.call;
    if (!call.node_config_name.empty()) return call.node_config_name + ": " + text;
    return "node " + std::to_string(call.node_number) + ": " + text;
}

void call_log_start(Session& session, bool caller_on_standard_input) {
    const CallInfo& call = session.call;
    std::string text = "start: " + call_log_quoted(call.user_name) + ", line " + line_text(session);
    text += call.ansi_mode ? ", ANSI" : ", no ANSI";
    if (session.settings.compact_output) text += ", compact";
    text += ", " + std::to_string(call.time_limit) + " minutes";
    // A BBS that gave the door nothing on standard input: the call is over
    // before it starts, and the sysop should see why.
    if (caller_on_standard_input && !carrier_present(session))
        text += "; standard input is at end of file, no caller is there";
    write_log_line(session, text, true);
    // The door's screen is 80 by 25; on 24 rows the status line takes one row.
    // A terminal smaller still cuts off part of what the caller sees.
    if (LocalDisplay* display = platform.display) {
        int rows = display->rows(), columns = display->columns();
        if (rows < kScreenRows - 1 || columns < kScreenColumns)
            write_log_line(session,
                           "the local screen needs 80 x 24 or more; this terminal has " +
                               std::to_string(columns) + " x " + std::to_string(rows) +
                               ", so part of the door's screen is not shown",
                           true);
    }
}

void call_log_note(const Session& session, const std::string& text) {
    write_log_line(session, text, true);
}

void call_log_end(const Session& session, CallEnd reason, int exit_code,
                  const std::string& detail) {
    const CallInfo& call = session.call;
    std::string text = "end: " + end_text(reason, exit_code, detail);
    if (reason == CallEnd::kStartupError) {
        // Standard error has the message already.
        write_log_line(session, text, false);
        return;
    }
    int minutes = minutes_on(session);
    text += ", " + std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
    if (call.turn_in_progress) {
        text += ", a turn in progress was not saved";
    } else if (call.turns_played == 0) {
        text += ", no turn played";
    } else {
        text += ", " + std::to_string(call.turns_played) +
                (call.turns_played == 1 ? " turn played" : " turns played");
    }
    write_log_line(session, text, true);
}
