// The command shell on a pseudo-terminal standing in for the sysop's: a small
// script plays the shell and writes down what it was given.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "door/platform/linux_shell.h"
#include "pty_support.h"
#include "test_support.h"

namespace {

// Handlers run between any two instructions of the test, so they only bump a volatile
// sig_atomic_t, and the test reads the counts after the shell has ended.
volatile sig_atomic_t user_signals = 0;
void count_user_signal(int) {
    user_signals = user_signals + 1;
}
volatile sig_atomic_t interrupts = 0;
void count_interrupt(int) {
    interrupts = interrupts + 1;
}

// Gives the script its execute bit after writing it, since a file without one cannot be started by
// its path, as the not-a-program case below relies on.
std::string write_script(const TempDir& dir, const std::string& name, const std::string& body) {
    dir.write(name, "#!/bin/sh\n" + body);
    std::string path = dir.path() + "/" + name;
    chmod(path.c_str(), 0755);
    return path;
}

}  // namespace

TEST(LinuxShell, RunsOnTheSysopsTerminalWithNothingElseOfTheDoor) {
    TempDir dir;
    PseudoTerminal pty;
    // A descriptor the door holds open (as it holds the caller's line).
    int door_pipe[2];
    ASSERT_EQ(pipe(door_pipe), 0);

    struct sigaction handler {};
    handler.sa_handler = count_user_signal;  // no SA_RESTART: the wait is interrupted
    sigemptyset(&handler.sa_mask);
    sigaction(SIGUSR1, &handler, nullptr);
    // A counting handler rather than SIG_IGN, so the test can tell a SIGINT that got through to
    // the door (the count rises) from one kept away, and can recognise the handler by its address
    // afterwards.
    struct sigaction door_interrupt {};
    door_interrupt.sa_handler = count_interrupt;
    sigemptyset(&door_interrupt.sa_mask);
    sigaction(SIGINT, &door_interrupt, nullptr);

    std::string fd = std::to_string(door_pipe[1]);
    // The script tries to duplicate the pipe's write end by number: were it 7, the line would read
    // (: >&7), which fails if the shell did not inherit it. The parentheses keep that failure from
    // ending the whole script. The sleep after the two signals keeps the child alive, so a wait
    // that gave up when interrupted would leave the report without "done".
    std::string script = write_script(dir, "shell.sh",
                                      "{\n"
                                      "  tty\n"
                                      "  echo \"arguments: $#\"\n"
                                      "  pwd\n"
                                      "  if (: >&" +
                                          fd +
                                          ") 2>/dev/null; then echo 'line: open'; else echo "
                                          "'line: closed'; fi\n"
                                          "  kill -INT $PPID\n"
                                          "  kill -USR1 $PPID\n"
                                          "  sleep 0.2\n"
                                          "  echo 'done'\n"
                                          "} > report.txt\n"
                                          "echo to-the-terminal\n"
                                          "echo to-its-error >&2\n");

    LinuxShell shell(pty.slave);
    std::string error;
    EXPECT_TRUE(shell.run(script, error));
    // The tty command names the terminal on standard input, so the first line shows that the shell
    // reads from the pseudo-terminal.
    EXPECT_EQ(dir.read("report.txt"),
              pty.slave_name + "\narguments: 0\n" + dir.path() + "\nline: closed\ndone\n");
    EXPECT_EQ(user_signals, 1);  // the wait went on after the interruption
    EXPECT_EQ(interrupts, 0);    // Ctrl-C belonged to the shell
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, count_interrupt);  // and the door's own handling is back

    // The last two echoes stand outside the braces, so they skip report.txt and reach the terminal
    // through standard output and standard error.
    std::string shown = pty.read_output();
    EXPECT_NE(shown.find("to-the-terminal"), std::string::npos) << visible(shown);
    EXPECT_NE(shown.find("to-its-error"), std::string::npos) << visible(shown);
    close(door_pipe[0]);
    close(door_pipe[1]);
}

// An ignored signal stays ignored across exec, so unless the child gets the default action back,
// the script would survive its own SIGINT and write "after" too. Death by a signal still counts as
// a successful run.
TEST(LinuxShell, InterruptIsTheShellsOwnEvenWhenTheDoorIgnoresIt) {
    TempDir dir;
    PseudoTerminal pty;
    signal(SIGINT, SIG_IGN);
    std::string script = write_script(
        dir, "shell.sh", "echo before > report.txt\nkill -INT $$\necho after >> report.txt\n");
    LinuxShell shell(pty.slave);
    std::string error;
    EXPECT_TRUE(shell.run(script, error));
    EXPECT_EQ(dir.read("report.txt"), "before\n");
    // signal returns the previous handling, so this one call checks that SIG_IGN was restored and
    // leaves the default for later tests.
    EXPECT_EQ(signal(SIGINT, SIG_DFL), SIG_IGN);
}

TEST(LinuxShell, AProgramThatCannotStartIsReported) {
    TempDir dir;
    PseudoTerminal pty;
    LinuxShell shell(pty.slave);
    // Written without write_script, so it has no execute bit.
    dir.write("not-a-program", "plain text\n");
    struct Case {
        std::string program;
        const char* cause;
    };
    // The first two causes are the system's texts for ENOENT and EACCES; an empty name has no such
    // text and gets its own wording.
    const Case cases[] = {
        {dir.path() + "/missing-shell", "No such file or directory"},
        {dir.path() + "/not-a-program", "Permission denied"},
        {"", "no program is named"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(shell.run(c.program, error)) << c.program;
        EXPECT_EQ(error, c.cause) << c.program;
    }
    std::string error;
    EXPECT_TRUE(shell.run("true", error));  // a bare name is looked up in PATH
}

TEST(LinuxShell, DirectoryAndEnvironment) {
    TempDir dir;
    PseudoTerminal pty;
    LinuxShell shell(pty.slave);
    std::filesystem::create_directory(dir.path() + "/sub");
    EXPECT_EQ(shell.current_directory(), dir.path());
    EXPECT_TRUE(shell.change_directory(dir.path() + "/sub"));
    EXPECT_EQ(shell.current_directory(), dir.path() + "/sub");
    EXPECT_FALSE(shell.change_directory(dir.path() + "/gone"));
    EXPECT_FALSE(shell.change_directory(""));
    setenv("THARNWOLD_TEST_VARIABLE", "value", 1);
    EXPECT_EQ(shell.environment("THARNWOLD_TEST_VARIABLE"), "value");
    // An unset variable reads as an empty string, not as an error.
    EXPECT_EQ(shell.environment("THARNWOLD_NO_SUCH_VARIABLE"), "");
    // The working directory belongs to the whole process, so the test steps out of "sub" before it
    // ends.
    shell.change_directory(dir.path());
}
