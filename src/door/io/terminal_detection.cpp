#include "door/io/terminal_detection.h"

#include "door/call/call_info.h"
#include "door/call/program_end.h"
#include "door/io/caller_line.h"
#include "door/io/door_input.h"
#include "door/io/door_output.h"
#include "door/platform/platform.h"
#include "door/session.h"
#include "terminal/terminal_answers.h"

namespace {

// The longest single wait for the terminal's answer; a serial line's carrier
// is looked at between them (a socket or pipe that hangs up ends the wait at once).
constexpr int kLookMs = 55;
// The RIPscrip query, and the ANSI one: the device-status query for the
// cursor position, followed by four backspace-blank-backspace groups that
// wipe out its characters on a terminal that prints them instead.
constexpr const char* kRipQuery = "\033[!";
constexpr const char* kAnsiQuery = "\033[6n\b \b\b \b\b \b\b \b";
// How long after the queries a first byte answers the RIPscrip one.
constexpr int kRipWaitMs = 2500;

// Reads the terminal's answers as they arrive, in blocking waits on the line
// alone (a key the sysop types stays for the game). Bytes after the answers
// stay in the ring: they are the caller's first keys.
void read_answers(Session& session, TerminalAnswerReader& reader) {
    door_flush_output(session);
    int64_t start = platform.clock->milliseconds();
    for (;;) {
        // A hang-up ends the call at once, without a message.
        if (!carrier_present(session) || platform.waiter->stop_requested() != 0)
            end_program(0, line_lost_reason());
        int64_t elapsed = platform.clock->milliseconds() - start;
        while (!reader.done(elapsed) && serial_data_waiting(session))
            reader.take(*serial_read_byte(session), elapsed);
        if (reader.done(elapsed)) return;
        int64_t left = reader.deadline_ms() - elapsed;
        platform.waiter->wait_for_input(left < kLookMs ? static_cast<int>(left) : kLookMs,
                                        InputWaiter::WaitFor::kLineOnly);
    }
}

// How long the ANSI test waits for the cursor report: 6 seconds below 2,400
// bps, else 3. A line with no rate given (a socket or standard input and
// output) is answered at network speed.
int ansi_wait_ms(const Session& session) {
    int32_t rate = session.call.baud_rate;
    return (rate != 0 && rate < 2400) ? 6000 : 3000;
}

void drop_received_bytes(Session& session) {
    while (carrier_present(session) && serial_data_waiting(session)) serial_read_byte(session);
}

}  // namespace

bool detect_ansi(Session& session) {
    if (!remote_mode(session)) return true;
    drop_received_bytes(session);
    door_write(session, kAnsiQuery);
    TerminalAnswerReader reader(0, ansi_wait_ms(session));
    read_answers(session, reader);
    return reader.ansi();
}

TerminalModes detect_terminal(Session& session) {
    door_writeln(session, kRipQuery);
    // A local logon has nobody to answer the RIPscrip query, and takes ANSI.
    if (!remote_mode(session)) return TerminalModes{false, true};
    drop_received_bytes(session);
    door_write(session, kAnsiQuery);
    TerminalAnswerReader reader(kRipWaitMs, ansi_wait_ms(session));
    read_answers(session, reader);
    return TerminalModes{reader.rip(), reader.ansi()};
}
