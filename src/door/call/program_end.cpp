#include "door/call/program_end.h"

#include "door/io/door_output.h"
#include "door/session.h"

void end_program(int exit_code, CallEnd reason) {
    throw ProgramEnd{exit_code, reason, ""};
}

void runtime_error_report(RuntimeError error, const std::string& detail) {
    int code = static_cast<int>(error);
    throw ProgramEnd{code, CallEnd::kRuntimeError,
                     "\376 RUN-TIME ERROR " + std::to_string(code) + ": " + detail};
}

void startup_error(const std::string& message) {
    throw ProgramEnd{0, CallEnd::kStartupError, message};
}

void record_program_end(Session& session, const ProgramEnd& end) {
    switch (end.reason) {
        case CallEnd::kRuntimeError:
            local_write(session, "\r\n" + end.report + "\r\n");
            break;
        case CallEnd::kStartupError:
            local_write(session, "\a\a" + end.report + "\r\n");
            break;
        default:
            return;
    }
    session.error_reports.push_back(end.report);
}
