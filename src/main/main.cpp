// The tharnwold program: a BBS door. See the README and docs/ for how a sysop
// runs it; `tharnwold CONFIG /L` plays a local game in the current terminal,
// `tharnwold CONFIG --bulletins DIR`, `--new-game`, `--players`,
// `--remove-player` or `--maintain` runs a sysop's command without a caller,
// and `tharnwold --help` lists them all.

#include <cstdio>
#include <string>
#include <vector>

#include "door/call/program_end.h"
#include "door/door_startup.h"
#include "door/platform/linux_clock.h"
#include "door/platform/linux_platform.h"
#include "door/session.h"
#include "main/main_line.h"
#include "main/sysop_commands.h"
#include "main/usage.h"

namespace {

// The sysop's commands leave the terminal alone; their messages go out in
// UTF-8, for a terminal, a log or a cron mail.
int sysop_command_main(const DoorCommandLine& command_line) {
    report_file_size_limit_as_failure();
    LinuxClock clock;
    SysopMessages messages;
    int exit_code = run_sysop_command(command_line, clock, messages);
    std::fputs(messages.out.c_str(), stdout);
    std::fputs(messages.err.c_str(), stderr);
    return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    DoorCommandLine command_line = parse_command_line(words);
    if (command_line.help) {
        std::fputs(usage_text().c_str(), stdout);
        return 0;
    }
    if (is_sysop_command(command_line)) return sysop_command_main(command_line);
    install_linux_platform(command_line.stdio ? StandardStreams::kCaller : StandardStreams::kSysop);
    int exit_code = 0;
    // The door's session of the call, and the call's world and dice.
    Session session;
    try {
        GameState world;
        Dice dice;
        exit_code = run_door(session, words,
                             [&](Session& door) { tharnwold_main_line(door, world, dice); });
    } catch (...) {
        // A fault nobody expected: the sysop's terminal is given back before
        // the report of it reaches the screen.
        uninstall_linux_platform();
        throw;
    }
    uninstall_linux_platform();
    for (const std::string& report : session.error_reports) write_to_standard_error(report);
    // An option the door does not know, or no configuration file at all: the
    // sysop gets the usage after the message.
    if (!command_line.unknown_options.empty() || command_line.arguments.empty())
        std::fputs(usage_text().c_str(), stderr);
    return exit_code;
}
