// The tharnwold program: a BBS door. See the README and docs/ for how a sysop
// runs it; `tharnwold CONFIG /L` plays a local game in the current terminal.

#include <string>
#include <vector>

#include "door/door_startup.h"
#include "door/platform/linux_platform.h"
#include "door/program_end.h"
#include "main/main_line.h"

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    DoorCommandLine command_line = parse_command_line(words);
    install_linux_platform(command_line.stdio ? StandardStreams::kCaller : StandardStreams::kSysop);
    int exit_code = 0;
    try {
        exit_code = door_main(words, tharnwold_main_line);
    } catch (...) {
        // A fault nobody expected: the sysop's terminal is given back before
        // the report of it reaches the screen.
        uninstall_linux_platform();
        throw;
    }
    uninstall_linux_platform();
    for (const std::string& report : deferred_error_reports) write_to_standard_error(report);
    return exit_code;
}
