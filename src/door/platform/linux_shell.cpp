#include "door/platform/linux_shell.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "door/platform/linux_io.h"

namespace {

// Closes every descriptor from `first` on except `keep` (async-signal-safe:
// runs in the child between fork and exec).
void close_from(int first, int keep, int limit) {
    bool done = false;
    if (keep < first) {
        done = close_range(static_cast<unsigned>(first), UINT_MAX, 0) == 0;
    } else {
        done = (keep == first || close_range(static_cast<unsigned>(first),
                                             static_cast<unsigned>(keep - 1), 0) == 0) &&
               close_range(static_cast<unsigned>(keep + 1), UINT_MAX, 0) == 0;
    }
    if (done) return;
    for (int fd = first; fd < limit; ++fd)
        if (fd != keep) ::close(fd);
}

// The child's part: the terminal on 0, 1 and 2, the usual signal actions,
// nothing else of the door, then the program. Reports a failed exec through
// `report_fd` and ends.
[[noreturn]] void start_child(int terminal_fd, int report_fd, int descriptor_limit,
                              char* const argv[]) {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (int number : {SIGINT, SIGQUIT, SIGPIPE, SIGXFSZ, SIGTSTP, SIGTTIN, SIGTTOU})
        sigaction(number, &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (terminal_fd != 0) dup2(terminal_fd, 0);
    if (terminal_fd != 1) dup2(terminal_fd, 1);
    if (terminal_fd != 2) dup2(terminal_fd, 2);
    close_from(3, report_fd, descriptor_limit);
    execvp(argv[0], argv);
    int error = errno;
    ssize_t ignored = ::write(report_fd, &error, sizeof error);
    (void)ignored;
    _exit(127);
}

}  // namespace

bool LinuxShell::run(const std::string& program, std::string& error) {
    if (program.empty()) {
        error = "no program is named";
        return false;
    }
    std::vector<char> name(program.begin(), program.end());
    name.push_back('\0');
    char* const argv[] = {name.data(), nullptr};
    long open_max = sysconf(_SC_OPEN_MAX);
    int descriptor_limit = (open_max > 0 && open_max < 65536) ? static_cast<int>(open_max) : 65536;

    // A pipe that closes on exec: nothing comes through it when the program
    // started, the exec's error number when it did not.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return false;
    }

    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction old_interrupt {
    }, old_quit{};
    sigaction(SIGINT, &ignore, &old_interrupt);
    sigaction(SIGQUIT, &ignore, &old_quit);
    pid_t foreground = tcgetpgrp(terminal_fd_);

    pid_t child = fork();
    if (child < 0) error = std::strerror(errno);
    if (child == 0) start_child(terminal_fd_, report[1], descriptor_limit, argv);
    ::close(report[1]);
    bool started = false;
    if (child > 0) {
        int exec_error = 0;
        started = io_read(report[0], &exec_error, sizeof exec_error) == 0;
        if (!started) error = std::strerror(exec_error);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        // A shell with job control may have kept the terminal for its own
        // process group; the door takes it back.
        if (foreground > 0 && tcgetpgrp(terminal_fd_) != foreground) {
            sigset_t block, previous;
            sigemptyset(&block);
            sigaddset(&block, SIGTTOU);
            sigprocmask(SIG_BLOCK, &block, &previous);
            tcsetpgrp(terminal_fd_, foreground);
            sigprocmask(SIG_SETMASK, &previous, nullptr);
        }
    }
    ::close(report[0]);
    sigaction(SIGINT, &old_interrupt, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    return started;
}

std::string LinuxShell::current_directory() {
    std::vector<char> buffer(4096);
    for (;;) {
        if (getcwd(buffer.data(), buffer.size()) != nullptr) return std::string(buffer.data());
        if (errno != ERANGE || buffer.size() > (1u << 20)) return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

bool LinuxShell::change_directory(const std::string& path) {
    return !path.empty() && chdir(path.c_str()) == 0;
}

std::string LinuxShell::environment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value == nullptr ? std::string() : std::string(value);
}
