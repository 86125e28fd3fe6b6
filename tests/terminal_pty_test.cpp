// The sysop's terminal for real, on a pseudo-terminal: taken over and given
// back (also by an exit or an abort that skips the door's own end), keys read
// through it, and the whole program run in it.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <new>
#include <thread>

#include "door/platform/linux_terminal.h"
#include "pty_support.h"
#include "test_support.h"

using namespace std::string_literals;

namespace {

const std::string kGiveBack = "\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l";

struct termios settings_of(int fd) {
    struct termios t {};
    tcgetattr(fd, &t);
    return t;
}

::testing::AssertionResult same_settings(const struct termios& a, const struct termios& b) {
    if (a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
        a.c_cflag == b.c_cflag)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "terminal settings differ: lflag " << std::hex << a.c_lflag << " vs " << b.c_lflag;
}

bool raw(const struct termios& t) {
    return (t.c_lflag & (ICANON | ECHO | ISIG)) == 0 && (t.c_iflag & (ICRNL | IXON)) == 0;
}

// Waits, as the door's waiter would, until a key is there; false after 5 s.
bool wait_for_key(LinuxTerminal& terminal) {
    for (int i = 0; i < 500; ++i) {
        if (terminal.key_waiting()) return true;
        int pause = terminal.pause_left_ms();
        std::this_thread::sleep_for(std::chrono::milliseconds(pause > 0 ? pause : 10));
    }
    return false;
}

}  // namespace

TEST(LinuxTerminal, TakesTheTerminalOverAndGivesItBack) {
    PseudoTerminal pty;
    struct termios before = settings_of(pty.slave);
    LinuxTerminal terminal(pty.slave, pty.slave);
    ASSERT_TRUE(terminal.take_over());
    EXPECT_TRUE(raw(settings_of(pty.slave)));
    EXPECT_TRUE(bytes_equal("\x1b[?1049h\x1b[?7l", pty.read_output()));

    TextScreen screen;
    screen.write_char(0xFE, 0x0E);
    screen.write_char('!', 0x0E);
    terminal.refresh(screen);
    std::string drawn = pty.read_output();
    EXPECT_EQ(drawn.rfind("\x1b[0m\x1b[2J\x1b[1;1H\x1b[0;93;40m\u25A0!\x1b[0;37;40m", 0), 0u);
    terminal.refresh(screen);
    EXPECT_EQ(pty.read_output(200), "");

    terminal.give_back();
    EXPECT_TRUE(bytes_equal(kGiveBack, pty.read_output()));
    EXPECT_TRUE(same_settings(before, settings_of(pty.slave)));
    terminal.give_back();  // a second time changes nothing
    EXPECT_EQ(pty.read_output(200), "");
}

TEST(LinuxTerminal, ReadsTheSysopsKeys) {
    PseudoTerminal pty;
    LinuxTerminal terminal(pty.slave, pty.slave);
    ASSERT_TRUE(terminal.take_over());
    EXPECT_EQ(terminal.wait_descriptor(), pty.slave);
    EXPECT_FALSE(terminal.key_waiting());

    pty.type("\x1b[21~a\r\x7f");
    ASSERT_TRUE(wait_for_key(terminal));
    std::string keys;
    while (terminal.key_waiting()) keys.push_back(static_cast<char>(terminal.read_key()));
    EXPECT_TRUE(
        bytes_equal("\0\x44"
                    "a\r\x08"s,
                    keys));
    EXPECT_EQ(terminal.read_key(), 0);

    // A lone ESC is the ESC key once the pause has passed.
    pty.type("\x1b");
    ASSERT_TRUE(wait_for_key(terminal));
    EXPECT_EQ(terminal.read_key(), 27);
    EXPECT_EQ(terminal.pause_left_ms(), -1);
    EXPECT_FALSE(terminal.closed());
}

TEST(LinuxTerminal, SuspendsForTheShellAndResumesWithAFullRedraw) {
    PseudoTerminal pty;
    struct termios before = settings_of(pty.slave);
    LinuxTerminal terminal(pty.slave, pty.slave);
    ASSERT_TRUE(terminal.take_over());
    TextScreen screen;
    screen.set_window(1, 1, 80, 23);
    for (char c : std::string("Type EXIT")) screen.write_char(static_cast<uint8_t>(c), 7);
    terminal.refresh(screen);
    pty.read_output();

    terminal.suspend();
    EXPECT_TRUE(bytes_equal(kGiveBack + "Type EXIT\r\n", pty.read_output()));
    EXPECT_TRUE(same_settings(before, settings_of(pty.slave)));
    terminal.refresh(screen);  // nothing is drawn while the shell has the terminal
    EXPECT_EQ(pty.read_output(200), "");

    terminal.resume();
    EXPECT_TRUE(raw(settings_of(pty.slave)));
    std::string redraw = pty.read_output();
    EXPECT_EQ(redraw.rfind("\x1b[?1049h\x1b[?7l\x1b[0m\x1b[2J", 0), 0u);
    EXPECT_NE(redraw.find("Type EXIT"), std::string::npos);
    terminal.give_back();
    EXPECT_TRUE(same_settings(before, settings_of(pty.slave)));
}

// A program that leaves by exit() or dies by abort() with the terminal taken
// over still gives it back.
TEST(LinuxTerminal, GivenBackWhenTheProgramLeavesWithoutTheDoorsEnd) {
    for (bool abort_it : {false, true}) {
        PseudoTerminal pty;
        struct termios before = settings_of(pty.slave);
        pid_t pid = fork();
        if (pid == 0) {
            struct rlimit no_core = {0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            // Never destroyed: only the last resorts may give the terminal back.
            alignas(LinuxTerminal) static unsigned char storage[sizeof(LinuxTerminal)];
            LinuxTerminal* terminal = new (storage) LinuxTerminal(pty.slave, pty.slave);
            if (!terminal->take_over()) _exit(99);
            if (abort_it) std::abort();
            std::exit(3);
        }
        int status = wait_reading(pty, pid);
        if (abort_it) {
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), SIGABRT);
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 3);
        }
        EXPECT_TRUE(bytes_equal("\x1b[?1049h\x1b[?7l" + kGiveBack, pty.seen)) << abort_it;
        EXPECT_TRUE(same_settings(before, settings_of(pty.slave))) << abort_it;
    }
}

// --- The program in a terminal -----------------------------------------------------

TEST(ProgramInATerminal, StartUpErrorIsShownAfterTheTerminalIsGivenBack) {
    PseudoTerminal pty;
    TempDir dir;
    struct termios before = settings_of(pty.slave);
    pid_t pid = spawn_on_terminal(pty, {THARNWOLD_PROGRAM}, dir.path());
    int status = wait_reading(pty, pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(pty.seen.rfind("\x1b[?1049h\x1b[?7l", 0), 0u) << visible(pty.seen.substr(0, 40));
    // The report on standard error comes after the main screen is back, in
    // UTF-8, and the usage after it.
    const std::string report = kGiveBack +
                               "\u25A0 ERROR: Config file name not specified on command line!\r\n"
                               "Usage: tharnwold CONFIG-FILE";
    size_t at = pty.seen.find(report);
    ASSERT_NE(at, std::string::npos) << visible(pty.seen);
    EXPECT_EQ(pty.seen.find("\x1b", at + kGiveBack.size()), std::string::npos)
        << visible(pty.seen.substr(at));
    EXPECT_TRUE(same_settings(before, settings_of(pty.slave)));
}

TEST(ProgramInATerminal, StopSignalsGiveTheTerminalBack) {
    for (int number : {SIGTERM, SIGINT, SIGHUP}) {
        PseudoTerminal pty;
        TempDir dir;
        dir.write("tharnwold.cfg", "GAP\n" + dir.path() + "\nA test\n\n0\n");
        struct termios before = settings_of(pty.slave);
        pid_t pid = spawn_on_terminal(pty, {THARNWOLD_PROGRAM, "tharnwold.cfg", "/L"}, dir.path());
        ASSERT_TRUE(pty.read_until("\u25A0 Please enter your name: ")) << visible(pty.seen);
        kill(pid, number);
        int status = wait_reading(pty, pid);
        ASSERT_TRUE(WIFEXITED(status)) << number;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(pty.seen.substr(pty.seen.size() - kGiveBack.size()), kGiveBack) << number;
        EXPECT_TRUE(same_settings(before, settings_of(pty.slave))) << number;
    }
}

TEST(ProgramInATerminal, SysopsKeysReachTheDoor) {
    PseudoTerminal pty;
    TempDir dir;
    dir.write("tharnwold.cfg", "GAP\n" + dir.path() + "\nA test\n\n0\n");
    struct termios before = settings_of(pty.slave);
    pid_t pid = spawn_on_terminal(pty, {THARNWOLD_PROGRAM, "tharnwold.cfg", "/L"}, dir.path());
    ASSERT_TRUE(pty.read_until("Please enter your name: "));
    pty.type("Sysop Sam\r");
    // The status line shows the name, then F9 ends the door at its first key wait.
    ASSERT_TRUE(pty.read_until(" Sysop Sam ")) << visible(pty.seen);
    pty.type("\x1b[20~");
    int status = wait_reading(pty, pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The call log's lines on standard error wait until the terminal is back.
    size_t back = pty.seen.rfind(kGiveBack);
    ASSERT_NE(back, std::string::npos);
    std::string log = pty.seen.substr(back + kGiveBack.size());
    EXPECT_NE(log.find(" tharnwold node 1: start: \"Sysop Sam\", line local"), std::string::npos)
        << visible(log);
    EXPECT_NE(log.find(" tharnwold node 1: end: the sysop quit the door (F9), 0 minutes, "
                       "no turn played\r\n"),
              std::string::npos)
        << visible(log);
    EXPECT_EQ(pty.seen.find("tharnwold node"), back + kGiveBack.size() + 20)
        << "nothing of the log before the terminal is given back";
    EXPECT_TRUE(same_settings(before, settings_of(pty.slave)));
}

// On 80 by 24, the common default, the status line stands whole in row 24; a
// terminal smaller still is told of in the call log when the door ends.
TEST(ProgramInATerminal, TheStatusLineFitsTheTerminalsRows) {
    struct Case {
        int columns, rows;
        bool note;
    } cases[] = {{80, 24, false}, {70, 20, true}};
    for (const Case& c : cases) {
        PseudoTerminal pty(c.columns, c.rows);
        TempDir dir;
        dir.write("tharnwold.cfg", "GAP\n" + dir.path() + "\nA test\n\n0\n");
        pid_t pid = spawn_on_terminal(pty, {THARNWOLD_PROGRAM, "tharnwold.cfg", "/L"}, dir.path());
        ASSERT_TRUE(pty.read_until("Please enter your name: "));
        pty.type("Sysop Sam\r");
        if (c.rows == 24) {
            ASSERT_TRUE(pty.read_until("Left  60")) << visible(pty.seen);
            EXPECT_EQ(pty.seen.find("Security Level"), std::string::npos);
        }
        pty.type("\x1b[20~");  // F9
        int status = wait_reading(pty, pid);
        ASSERT_TRUE(WIFEXITED(status));
        size_t note = pty.seen.find("the local screen needs 80 x 24 or more; this terminal has ");
        EXPECT_EQ(note != std::string::npos, c.note) << visible(pty.seen);
        if (c.note) {
            EXPECT_GT(note, pty.seen.rfind(kGiveBack));
        }
    }
}

// A door started from a shell gives the shell its terminal back however it
// ends: a local game and a --stdio door, each after a run-time error (whose
// cause the LOG file gets as standard error does) and killed by the signals
// that skip the door's own end.
TEST(ProgramInATerminal, EveryEndGivesTheTerminalBack) {
    struct Mode {
        const char* what;
        std::vector<std::string> arguments;
        std::string asked;  // what the door sends before the first key
        std::string answer;
        std::string then_asked;  // and after it ("" for nothing)
        std::string then_answer;
    } modes[] = {
        {"local", {"tharnwold.cfg", "/L"}, "Please enter your name: ", "Sysop Sam\r", "", ""},
        {"stdio",
         {"tharnwold.cfg", "--stdio"},
         "\x1b[6n",
         "\x1b[1;1R",
         kUtf8Test,
         kCp437TestAnswer},
    };
    const int ends[] = {0, SIGABRT, SIGSEGV, SIGQUIT};  // 0: a run-time error
    struct rlimit no_core = {0, 0};                     // the killed doors leave no core files
    setrlimit(RLIMIT_CORE, &no_core);
    for (const Mode& mode : modes) {
        for (int end : ends) {
            SCOPED_TRACE(std::string(mode.what) + " end " + std::to_string(end));
            PseudoTerminal pty;
            TempDir dir;
            dir.write("tharnwold.cfg", "GAP\n" + dir.path() + "\nA test\n\n0\nLOG calls.log\n");
            dir.write("DOOR.SYS", door_sys_file("Wynn Ashford"));
            dir.write("TW01.ANS", "MENU\r\n");  // and no instruction pages
            struct termios before = settings_of(pty.slave);
            std::vector<std::string> argv = {THARNWOLD_PROGRAM};
            argv.insert(argv.end(), mode.arguments.begin(), mode.arguments.end());
            pid_t pid = spawn_on_terminal(pty, argv, dir.path());
            ASSERT_TRUE(pty.read_until(mode.asked)) << visible(pty.seen);
            pty.type(mode.answer);
            if (!mode.then_asked.empty()) {
                ASSERT_TRUE(pty.read_until(mode.then_asked)) << visible(pty.seen);
                pty.type(mode.then_answer);
            }
            ASSERT_TRUE(pty.read_until("MENU")) << visible(pty.seen);
            EXPECT_TRUE(raw(settings_of(pty.slave)));
            if (end == 0) {
                pty.type("I");
            } else {
                kill(pid, end);
            }
            int status = wait_reading(pty, pid);
            if (end == 0) {
                ASSERT_TRUE(WIFEXITED(status));
                EXPECT_EQ(WEXITSTATUS(status), 13);
                std::string log = dir.read("calls.log");
                EXPECT_NE(log.find(": end: run-time error 13 (cannot open ARKL.TXT: No such file "
                                   "or directory), 0 minutes, no turn played\n"),
                          std::string::npos)
                    << log;
            } else {
                // The sanitizers' own handler may end a fault with an exit code.
                EXPECT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) != 0) << status;
            }
            EXPECT_TRUE(same_settings(before, settings_of(pty.slave)));
        }
    }
}
