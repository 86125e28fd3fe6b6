#include "door/sysop/dos_shell.h"

#include <string>
#include <vector>

#include "door/call/program_end.h"
#include "door/io/call_log.h"
#include "door/io/door_input.h"
#include "door/io/door_output.h"
#include "door/io/notice_line.h"
#include "door/platform/platform.h"
#include "door/session.h"
#include "door/sysop/sysop_chat.h"

namespace {

// How long the sysop has to read why the shell did not start.
constexpr int kShellFailurePauseMs = 3000;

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
    screen_save(session, 1, 1, kScreenColumns, kScreenRows, buffer);
    show_notice(session, "Your sysop has dropped to DOS.....");
    std::string directory = shell->current_directory();

    session.local_console.set_attribute(7);
    session.screen.clear_window(7);
    local_write(session, "Type EXIT to return to the door.....\r\n");
    // The caller's message leaves now, before the shell holds the door up.
    door_flush_output(session);

    const std::string program = shell_program(*shell);
    std::string error;
    if (platform.display != nullptr) platform.display->suspend();
    bool ran = shell->run(program, error);
    if (platform.display != nullptr) platform.display->resume();
    // Keys the caller typed while the sysop was away are not the caller's
    // answers to the screen that comes back.
    drop_caller_keys(session);
    // A shell that cannot be started is no error of the call: the sysop reads
    // why, the call log keeps it, and the door goes back to the game.
    if (!ran) {
        std::string report = "the sysop's shell " + program + " could not be started: " + error;
        call_log_note(session, report);
        local_write(session,
                    "\376 The shell " + program + " could not be started: " + error + "\r\n");
        door_delay(session, kShellFailurePauseMs);
    }

    if (!directory.empty() && !shell->change_directory(directory))
        runtime_error_report(RuntimeError::kDirectoryLost,
                             "cannot return to the game directory " + directory);

    screen_restore(session, 1, 1, kScreenColumns, kScreenRows, buffer);
    session.screen.move_cursor(view.column, view.row);
    door_set_color(session, view.foreground, view.background);
    restore_view(session, view, buffer);
}
