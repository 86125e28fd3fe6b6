#include "door/io/terminal_detection.h"

#include "door/call/call_info.h"
#include "door/call/program_end.h"
#include "door/io/call_log.h"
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
// The test for UTF-8: at column 1 the two bytes of "é" in UTF-8 (neither a C1
// control nor 0xFF), then the cursor query; afterwards the row is cleared
// from column 1, whatever the test character looked like.
constexpr const char* kUtf8Test = "\r\xc3\xa9\033[6n";
constexpr const char* kUtf8TestRubOut = "\r\033[K";
// The column a terminal that shows UTF-8 reports after the test character.
constexpr int kUtf8Column = 2;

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

// The UTF-8 test, sent to the caller alone: the local screen is code page
// 437 whatever the caller's terminal shows.
TerminalModes::Utf8Test test_for_utf8(Session& session) {
    door_flush_output(session);
    serial_send_string(session, kUtf8Test);
    TerminalAnswerReader reader(TerminalAnswerReader::RipQuery::kNotAsked, ansi_wait_ms(session));
    read_answers(session, reader);
    serial_send_string(session, kUtf8TestRubOut);
    if (reader.report_column() == 0) return TerminalModes::Utf8Test::kNoAnswer;
    return reader.report_column() == kUtf8Column ? TerminalModes::Utf8Test::kUtf8
                                                 : TerminalModes::Utf8Test::kCp437;
}

const char* charset_reason(const Session& session, const TerminalModes& modes) {
    switch (session.settings.charset) {
        case CallerCharset::kCp437:
            return "CHARSET CP437";
        case CallerCharset::kUtf8:
            return session.call.rip_mode ? "a RIPscrip terminal" : "CHARSET UTF-8";
        case CallerCharset::kAuto:
            break;
    }
    switch (modes.utf8_test) {
        case TerminalModes::Utf8Test::kUtf8:
        case TerminalModes::Utf8Test::kCp437:
            return "the terminal's answer to the test";
        case TerminalModes::Utf8Test::kNoAnswer:
            return "no answer to the test";
        case TerminalModes::Utf8Test::kNotMade:
            break;
    }
    return session.call.rip_mode ? "a RIPscrip terminal" : "no cursor report";
}

}  // namespace

bool detect_ansi(Session& session) {
    if (!remote_mode(session)) return true;
    drop_received_bytes(session);
    door_write(session, kAnsiQuery);
    TerminalAnswerReader reader(TerminalAnswerReader::RipQuery::kNotAsked, ansi_wait_ms(session));
    read_answers(session, reader);
    return reader.ansi();
}

TerminalModes detect_terminal(Session& session) {
    door_writeln(session, kRipQuery);
    // A local logon has nobody to answer the RIPscrip query, and takes ANSI.
    if (!remote_mode(session)) return TerminalModes{false, true};
    drop_received_bytes(session);
    door_write(session, kAnsiQuery);
    TerminalAnswerReader reader(TerminalAnswerReader::RipQuery::kAsked, ansi_wait_ms(session));
    read_answers(session, reader);
    TerminalModes modes{reader.rip(), reader.ansi()};
    if (modes.ansi && !modes.rip && session.settings.charset == CallerCharset::kAuto)
        modes.utf8_test = test_for_utf8(session);
    return modes;
}

void choose_character_set(Session& session, const TerminalModes& modes) {
    if (!remote_mode(session)) return;
    bool utf8 = false;
    if (!session.call.rip_mode) {
        utf8 = session.settings.charset == CallerCharset::kUtf8 ||
               (session.settings.charset == CallerCharset::kAuto &&
                modes.utf8_test == TerminalModes::Utf8Test::kUtf8);
    }
    door_set_utf8_terminal(session, utf8);
    call_log_note(session, std::string("character set: ") + (utf8 ? "UTF-8" : "CP437") + " (" +
                               charset_reason(session, modes) + ")");
}
