/*
 * Carries a game from its command line to its exit code. The words are parsed into a command-line
 * record; start-up then fills the session from the configuration, works out the caller's name,
 * opens the line and prepares the local screen, and only then does the game's own function get the
 * session. An end raised on the way arrives as a thrown ProgramEnd, is recorded in the session,
 * and shutdown follows. The order matters: the configuration supplies the rates, ports and names
 * that the later steps read. The session and the global platform are the state these functions
 * share.
 */
#include "door/door_startup.h"

#include "door/call/call_info.h"
#include "door/call/config_file.h"
#include "door/call/drop_files.h"
#include "door/call/program_end.h"
#include "door/io/call_log.h"
#include "door/io/caller_line.h"
#include "door/io/door_output.h"
#include "door/io/status_line.h"
#include "door/platform/platform.h"
#include "door/session.h"
#include "door/sysop/sysop_keys.h"
#include "terminal/pc_colours.h"

namespace {

constexpr size_t kNameLimit = 255;

// Reads a line typed at the local keyboard, echoing it on the local screen;
// backspace takes back the last character.
std::string read_local_line(Session& session) {
    LocalKeyboard* keyboard = platform.keyboard;
    if (keyboard == nullptr) startup_error("\376 ERROR: Local logon needs the local keyboard!");
    std::string line;
    for (;;) {
        // A queued key is read before the closed and stop tests, so what was typed earlier still
        // counts. While idle, the loop wakes to refresh the screen and look at both conditions
        // again.
        while (!keyboard->key_waiting()) {
            if (keyboard->closed() || platform.waiter->stop_requested() != 0)
                end_program(0, keyboard->closed() ? CallEnd::kKeyboardGone : CallEnd::kStopped);
            if (platform.display != nullptr) platform.display->refresh(session.screen);
            platform.waiter->wait_for_input(1000);
        }
        int c = keyboard->read_key();
        // A special key arrives as 0 followed by a second code. Without the second read that code
        // would be taken as typed text: F1, sent as 0 and 59, would add a semicolon.
        if (c == 0) {
            keyboard->read_key();  // a special key's scan code: no use here
        } else if (c == 13) {
            local_write(session, "\r\n");
            return line;
        } else if (c == 8 || c == 127) {
            if (!line.empty()) {
                line.pop_back();
                // Steps back, overwrites the character with a blank and steps back again. The test
                // for an empty line keeps backspace from eating into the prompt.
                local_write(session, "\b \b");
            }
        } else if (c >= 32 && line.size() < kNameLimit) {
            line.push_back(static_cast<char>(c));
            local_put_char(session, static_cast<uint8_t>(c));
        }
    }
}

// The local logon: the sysop types the caller's name.
void local_logon(Session& session) {
    CallInfo& call = session.call;
    local_write(session, "\376 Local Logon\r\n");
    do {
        local_write(session, "\376 Please enter your name: ");
        call.user_name = read_local_line(session);
    } while (call.user_name.empty());
}

// Argument 2 as a decimal integer; 0 when it is not one (such as "/L").
int16_t irq_from_argument(const std::string& text, bool& out_of_range) {
    // The early returns leave out_of_range untouched, so the caller must set it to false first.
    // "+5" gives 5, "12x" gives 0 without an error, and "16" or "-1" sets the flag.
    size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
    if (pos == text.size()) return 0;
    long value = 0;
    for (; pos < text.size(); ++pos) {
        if (text[pos] < '0' || text[pos] > '9') return 0;
        // Digits stop being added once the value reaches 100000, which rules out overflow however
        // long the text is: "1234567" stays at 123456, still far above 15 and so reported as out
        // of range.
        if (value < 100000) value = value * 10 + (text[pos] - '0');
    }
    if (negative) value = -value;
    out_of_range = value < 0 || value > 15;
    return static_cast<int16_t>(value);
}

// Which line the caller is on. The line named on the command line wins over
// what the drop file says; a serial drop file with a rate but no usable port
// is a local call.
LineChoice choose_line(const CallInfo& call, const DoorCommandLine& command_line,
                       const DropFileLine& drop_line) {
    LineChoice choice;
    // A locked rate takes precedence over the caller's own rate when a serial line is opened.
    int32_t rate = call.locked_rate != 0 ? call.locked_rate : call.baud_rate;
    if (command_line.stdio) {
        choice.kind = LineChoice::Kind::kStdio;
    } else if (!command_line.device.empty()) {
        choice.kind = LineChoice::Kind::kSerialDevice;
        choice.device = command_line.device;
        choice.rate = rate;
    } else if (drop_line.comm_type == 2 && drop_line.handle >= 0) {
        choice.kind = LineChoice::Kind::kSocket;
        choice.descriptor = drop_line.handle;
        // Telnet applies unless --raw is in force; --telnet has its effect in the parser, by
        // cancelling an earlier --raw.
        choice.telnet = !command_line.raw;
    } else if (drop_line.comm_type == 1 && drop_line.handle >= 0) {
        choice.kind = LineChoice::Kind::kSerialDescriptor;
        choice.descriptor = drop_line.handle;
        choice.rate = rate;
    } else if (drop_line.comm_type < 0 && call.baud_rate != 0 && call.com_port >= 1 &&
               call.com_port <= 4) {
        choice.kind = LineChoice::Kind::kSerialDevice;
        // COM ports count from 1 and the devices from 0: port 1 opens /dev/ttyS0, port 4
        // /dev/ttyS3.
        choice.device = "/dev/ttyS" + std::to_string(call.com_port - 1);
        choice.rate = rate;
    }
    return choice;
}

// Opens the line the caller is on; returns which kind it is.
LineChoice::Kind open_caller_line(Session& session, const DoorCommandLine& command_line,
                                  const DropFileLine& drop_file_line) {
    LineChoice choice = choose_line(session.call, command_line, drop_file_line);
    if (choice.kind == LineChoice::Kind::kNone || !platform.open_line)
        return LineChoice::Kind::kNone;
    std::string error;
    CallerLine* line = platform.open_line(choice, error);
    // Ending here, before anything is attached, leaves the session without a connection, so the
    // later serial_close has nothing to do.
    if (line == nullptr) startup_error("\376 ERROR: " + error);
    serial_attach(session, line);
    return choice.kind;
}

// The rate below which COMPACT AUTO takes the compact line.
constexpr int32_t kCompactBelowRate = 19200;

// COMPACT AUTO takes the compact line where it saves the caller time: on a
// serial modem line, and on any call whose drop file gives a rate below
// 19,200 bps. A socket at LAN speed gains nothing by it; a rate of 0 says
// nothing of the line.
bool compact_line_chosen(CompactChoice choice, LineChoice::Kind line, int32_t drop_file_rate) {
    switch (choice) {
        case CompactChoice::kYes:
            return true;
        case CompactChoice::kNo:
            return false;
        case CompactChoice::kAuto:
            break;
    }
    if (line == LineChoice::Kind::kNone) return false;
    if (line == LineChoice::Kind::kSerialDevice || line == LineChoice::Kind::kSerialDescriptor)
        return true;
    // On a socket or standard input and output, 2400 gives true, while 19200 itself, 38400 and 0
    // give false.
    return drop_file_rate > 0 && drop_file_rate < kCompactBelowRate;
}

}  // namespace

// Later words override earlier ones, as with --raw and --telnet. A value given as a separate word
// is taken whatever it looks like, even if it begins with two dashes.
DoorCommandLine parse_command_line(const std::vector<std::string>& words) {
    DoorCommandLine parsed;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Tested ahead of the positional case, because "-h" has a single dash and would otherwise
        // be filed as an argument.
        if (word == "--help" || word == "-h") {
            parsed.help = true;
        } else if (word.rfind("--", 0) != 0) {
            parsed.arguments.push_back(word);
        } else if (word == "--stdio") {
            parsed.stdio = true;
        } else if (word == "--telnet") {
            parsed.telnet = true;
            parsed.raw = false;
        } else if (word == "--raw") {
            parsed.raw = true;
            // As the last word, --device has no value and falls through to the unknown options,
            // which start-up rejects.
            parsed.telnet = false;
        } else if (word == "--device" && i + 1 < words.size()) {
            parsed.device = words[++i];
        } else if (word.rfind("--device=", 0) == 0) {
            parsed.device = word.substr(9);
        } else if (word == "--bulletins") {
            // With no word after it the option is still set, to an empty string, so a reader can
            // tell it from an option that was not given.
            parsed.bulletins = i + 1 < words.size() ? words[++i] : "";
        } else if (word.rfind("--bulletins=", 0) == 0) {
            parsed.bulletins = word.substr(12);
        } else if (word == "--new-game") {
            parsed.new_game = true;
        } else if (word == "--seed") {
            parsed.seed = i + 1 < words.size() ? words[++i] : "";
        } else if (word.rfind("--seed=", 0) == 0) {
            parsed.seed = word.substr(7);
        } else if (word == "--players") {
            parsed.players = true;
        } else if (word == "--tsv") {
            parsed.tsv = true;
        } else if (word == "--remove-player") {
            parsed.remove_player = i + 1 < words.size() ? words[++i] : "";
        } else if (word.rfind("--remove-player=", 0) == 0) {
            parsed.remove_player = word.substr(16);
        } else if (word == "--maintain") {
            parsed.maintain = true;
        } else {
            parsed.unknown_options.push_back(word);
        }
    }
    return parsed;
}

void door_startup(Session& session, const DoorCommandLine& command_line) {
    CallInfo& call = session.call;
    install_sysop_keys(session);
    if (!command_line.unknown_options.empty())
        startup_error("\376 ERROR: Unknown option '" + command_line.unknown_options.front() + "'!");
    const ConfigReading config = read_config(call, session.settings, command_line.arguments);
    if (config.local_logon) {
        local_logon(session);
    } else if (call.locked_rate != 0) {
        local_write(session,
                    "\376 Serial port locked at: " + std::to_string(call.locked_rate) + "\r\n");
    }
    const DropFileLine& drop_file_line = config.line;
    // Taken after the local logon, which may just have set the name. "ANN LEE" gives the first
    // name "ANN"; a name without a blank is used whole.
    const std::string& name = call.user_name;
    size_t blank = name.find(' ');
    call.first_name = blank == std::string::npos ? name : name.substr(0, blank);

    const std::vector<std::string>& args = command_line.arguments;
    if (args.size() >= 2) {
        bool out_of_range = false;
        call.irq_number = irq_from_argument(args[1], out_of_range);
        // Checked before the line is opened, so a bad number ends the program with no line
        // attached.
        if (out_of_range) startup_error("\376 ERROR: Invalid Nonstandard IRQ!");
    }

    const LineChoice::Kind line = open_caller_line(session, command_line, drop_file_line);
    // Settles the three-way setting into the flag that the start line of the call log reads, so it
    // must be set before start-up returns.
    session.settings.compact_output =
        compact_line_chosen(session.settings.compact, line, call.baud_rate);

    session.input.start_seconds = platform.clock->seconds_since_midnight();
    session.local_console.set_attribute(7);
    session.screen.set_window(1, 1, kScreenColumns, kScreenRows);
    session.screen.clear_window(7);
    // The full screen was cleared first; the window then shrinks to the door's rows, which keeps
    // the game's output off the status line.
    session.screen.set_window(1, 1, kScreenColumns, kDoorWindowRows);
    draw_status_line(session, StatusLineDraw::kClearFirst);
}

void door_shutdown(Session& session) {
    door_set_color(session, kLightGrey, kBlack);
    door_finish_caller_screen(session);
    // Comes after the last output to the caller: closing flushes what has been gathered and then
    // drops the connection. It does nothing in a local call or when start-up failed before a line
    // was attached.
    serial_close(session);
    session.local_console.set_attribute(7);
    session.screen.set_window(1, kStatusLineRow, kScreenColumns, kScreenRows);
    session.screen.clear_window(7);
    if (platform.display != nullptr) platform.display->refresh(session.screen);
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
            // Ordinary ends, such as a lost carrier or expired time, leave no report.
            return;
    }
    session.error_reports.push_back(end.report);
}

int run_door(Session& session, const std::vector<std::string>& words,
             const std::function<void(Session&)>& game_main_line) {
    const DoorCommandLine command_line = parse_command_line(words);
    // These values stand when the game's function simply returns: exit code 0, and the caller
    // left.
    ProgramEnd ended{0, CallEnd::kCallerLeft, ""};
    bool started = false;
    try {
        door_startup(session, command_line);
        call_log_start(session, command_line.stdio);
        // Set only after the start line is logged, so a stop during the local logon writes no end
        // line.
        started = true;
        game_main_line(session);
    } catch (const ProgramEnd& end) {
        // Copied because the caught object is gone after this block, while the log and the exit
        // code still need it.
        ended = end;
        record_program_end(session, end);
    }
    // A call that never started has no end; a start-up error goes to the log file.
    if (started || ended.reason == CallEnd::kStartupError)
        call_log_end(session, ended.reason, ended.exit_code, ended.report);
    door_shutdown(session);
    return ended.exit_code;
}
