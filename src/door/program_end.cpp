/*
 * Ends the program by throwing ProgramEnd; the two error paths first show their text on the local
 * console and queue it for standard error.
 */
#include "door/program_end.h"

#include "door/door_output.h"
#include "door/session.h"

// Bound to the session's own list, so Session::reset() empties it too.
std::vector<std::string>& deferred_error_reports = door_session().error_reports;

void end_program(int exit_code, CallEnd reason) {
    throw ProgramEnd{exit_code, reason, ""};
}

void runtime_error_report(RuntimeError error, const std::string& detail) {
    int code = static_cast<int>(error);
    std::string text = "\376 RUN-TIME ERROR " + std::to_string(code) + ": " + detail;
    local_write("\r\n" + text + "\r\n");
    deferred_error_reports.push_back(text);
    // The thrown detail stays empty here; kLoadFailed, for one, ends with code 11.
    end_program(code, CallEnd::kRuntimeError);
}

void startup_error(const std::string& message) {
    local_write("\a\a" + message + "\r\n");
    deferred_error_reports.push_back(message);
    throw ProgramEnd{0, CallEnd::kStartupError, message};
}
