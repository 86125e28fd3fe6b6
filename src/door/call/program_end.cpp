/*
 * Ends a call by throwing ProgramEnd, so the code after such a call does not run.
 */
#include "door/call/program_end.h"

#include "door/platform/platform.h"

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

CallEnd line_lost_reason() {
    // A stop request outranks the carrier, so a call ended by a signal is not recorded as a
    // hang-up.
    if (platform.waiter != nullptr && platform.waiter->stop_requested() != 0)
        return CallEnd::kStopped;
    return CallEnd::kCarrierLost;
}
