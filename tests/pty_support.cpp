/*
 * Runs a program on a pseudo-terminal and plays the person at the keyboard. The constructor opens
 * both ends, spawn_on_terminal() starts the program on the slave end, and the test reads and types
 * through the master. Output read by any of the reading functions collects in `seen`, which
 * read_until() searches.
 */
#include "pty_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

namespace {
// Monotonic, so setting the system clock cannot shift a deadline.
long long now_ms() {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// One read of what is there within `timeout_ms`; false when nothing came.
bool read_some(int fd, std::string& into, int timeout_ms) {
    struct pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0 || (p.revents & POLLIN) == 0) return false;
    char buffer[4096];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    into.append(buffer, static_cast<size_t>(n));
    return true;
}
}  // namespace

PseudoTerminal::PseudoTerminal(int columns, int rows) {
    // The slave can be opened only after grantpt and unlockpt. O_NOCTTY keeps the terminal from
    // becoming the test process's own.
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) std::abort();
    slave_name = ptsname(master);
    slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY);
    if (slave < 0) std::abort();
    struct winsize size {};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(master, TIOCSWINSZ, &size);
}

PseudoTerminal::~PseudoTerminal() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
}

std::string PseudoTerminal::read_output(int timeout_ms) {
    std::string out;
    // The timeout covers just the first bytes; after that, reading goes on until 100 ms pass in
    // silence.
    if (read_some(master, out, timeout_ms))
        while (read_some(master, out, 100)) {
        }
    seen += out;
    return out;
}

bool PseudoTerminal::read_until(const std::string& text, int timeout_ms) {
    long long deadline = now_ms() + timeout_ms;
    // Text read by earlier calls counts too, so a repeated prompt matches at once.
    while (seen.find(text) == std::string::npos) {
        long long left = deadline - now_ms();
        if (left <= 0) return false;
        read_some(master, seen, static_cast<int>(left));
    }
    return true;
}

void PseudoTerminal::type(const std::string& bytes) {
    ssize_t ignored = write(master, bytes.data(), bytes.size());
    (void)ignored;
}

pid_t spawn_on_terminal(PseudoTerminal& terminal, const std::vector<std::string>& argv,
                        const std::string& directory) {
    std::vector<char*> args;
    for (const std::string& word : argv) args.push_back(const_cast<char*>(word.c_str()));
    args.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // Only a session leader without a controlling terminal can take one with TIOCSCTTY, so
        // setsid must come first.
        setsid();
        int fd = open(terminal.slave_name.c_str(), O_RDWR);
        if (fd < 0) _exit(126);
        ioctl(fd, TIOCSCTTY, 0);
        dup2(fd, 0);
        dup2(fd, 1);
        dup2(fd, 2);
        if (fd > 2) close(fd);
        close(terminal.master);
        close(terminal.slave);
        if (chdir(directory.c_str()) != 0) _exit(126);
        // An ignored signal stays ignored across exec, so Ctrl-C is restored here.
        signal(SIGINT, SIG_DFL);
        execv(args[0], args.data());
        // _exit skips the exit handlers and buffered output copied from the test process.
        _exit(127);
    }
    return pid;
}

int wait_reading(PseudoTerminal& terminal, pid_t pid, int timeout_ms) {
    long long deadline = now_ms() + timeout_ms;
    int status = 0;
    for (;;) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (now_ms() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        read_some(terminal.master, terminal.seen, 50);
    }
    // Collects what the program wrote just before it ended.
    while (read_some(terminal.master, terminal.seen, 50)) {
    }
    return status;
}
