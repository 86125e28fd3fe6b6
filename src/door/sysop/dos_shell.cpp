#include "door/sysop/dos_shell.h"

#include <string>
#include <vector>

#include "door/call/program_end.h"
#include "door/io/door_input.h"
#include "door/io/door_output.h"
#include "door/platform/platform.h"
#include "door/session.h"
#include "door/sysop/sysop_chat.h"

namespace {

// The sysop's command interpreter: COMSPEC when it is set, else the login
// shell, else the system's shell.
std::string shell_program(CommandShell& shell) {
    for (const char* name : {"COMSPEC", "SHELL"}) {
        std::string program = shell.environment(name);
        if (!program.empty()) return program;
    }
    return "/bin/sh";
}

}  // namespace

void dos_shell(Session& session) {
    CommandShell* shell = platform.shell;
    if (shell == nullptr) return;
    SavedView view = save_view(session);
    std::vector<uint8_t> buffer;
    screen_save(session, 1, 1, 80, 25, buffer);
    door_set_color(session, 14, 0);
    door_writeln(session, "");
    door_writeln(session, "Your sysop has dropped to DOS.....");
    std::string directory = shell->current_directory();

    session.local_console.set_attribute(7);
    session.screen.clear_window(7);
    local_write(session, "Type EXIT to return to the door.....\r\n");
    // The caller's message leaves now, before the shell holds the door up.
    door_flush_output(session);

    // A shell that cannot be started is no error: the door simply goes on.
    if (platform.display != nullptr) platform.display->suspend();
    shell->run(shell_program(*shell));
    if (platform.display != nullptr) platform.display->resume();

    if (!directory.empty() && !shell->change_directory(directory))
        runtime_error_report(RuntimeError::kDirectoryLost,
                             "cannot return to the game directory " + directory);

    screen_restore(session, 1, 1, 80, 25, buffer);
    session.screen.move_cursor(view.column, view.row);
    door_set_color(session, view.foreground, view.background);
    restore_view(session, view, buffer);
}
