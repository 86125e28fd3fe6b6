#include "door/platform/linux_platform.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "door/platform/linux_clock.h"
#include "door/platform/linux_io.h"
#include "door/platform/linux_serial_line.h"
#include "door/platform/linux_shell.h"
#include "door/platform/linux_socket_line.h"
#include "door/platform/linux_terminal.h"
#include "door/platform/platform.h"
#include "door/platform/terminal_restore.h"
#include "terminal/cp437.h"

namespace {

// --- Signals -----------------------------------------------------------------
// SIGHUP (the caller hung up), SIGTERM and SIGINT (the BBS stops the door) are
// noted and wake the waiter through a pipe; the door then ends through its
// shutdown at the next wait.

volatile sig_atomic_t stop_signal = 0;
int signal_pipe[2] = {-1, -1};

void on_stop_signal(int number) {
    if (stop_signal == 0) stop_signal = number;
    int saved = errno;
    if (signal_pipe[1] >= 0) {
        char byte = 1;
        ssize_t ignored = ::write(signal_pipe[1], &byte, 1);
        (void)ignored;
    }
    errno = saved;
}

void install_signal_handlers() {
    if (signal_pipe[0] < 0 && pipe(signal_pipe) == 0) {
        for (int fd : signal_pipe) {
            io_set_nonblocking(fd, true);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    for (int number : {SIGHUP, SIGTERM, SIGINT}) sigaction(number, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);
    report_file_size_limit_as_failure();
}

// The sysop's terminal, when the door runs in one.
std::unique_ptr<LinuxTerminal> terminal;
std::unique_ptr<LinuxShell> shell;
// The caller's line, once open_line has opened it; a wait watches it until
// the door lets it go (its descriptor is then -1).
std::unique_ptr<CallerLine> caller_line;

class LinuxWaiter : public InputWaiter {
  public:
    void wait_for_input(int timeout_ms, WaitFor what, int also) override {
        // A lone ESC from the terminal is decided after a short pause, not at
        // the end of the whole wait.
        int pause = terminal ? terminal->pause_left_ms() : -1;
        if (pause >= 0 && pause < timeout_ms) timeout_ms = pause;
        struct pollfd fds[4];
        nfds_t count = 0;
        nfds_t line_at = 4;
        int keyboard_fd = platform.keyboard != nullptr && what == WaitFor::kKeysAndLine
                              ? platform.keyboard->wait_descriptor()
                              : -1;
        int line_fd = caller_line ? caller_line->wait_descriptor() : -1;
        for (int fd : {keyboard_fd, line_fd, signal_pipe[0], also}) {
            if (fd < 0) continue;
            if (fd == line_fd) line_at = count;
            fds[count++] = pollfd{fd, POLLIN, 0};
        }
        if (stop_signal != 0) return;
        // The line is told what the poll found, so that it reads only when
        // there is something to read.
        if (io_poll(fds, count, timeout_ms) >= 0 && line_at < count)
            caller_line->looked(fds[line_at].revents != 0);
    }
    int stop_requested() override { return stop_signal; }
};

// --- Standard input and output as the caller's line --------------------------

struct SavedTerminal {
    bool saved = false;
    struct termios settings {};
};

void make_raw(int fd, SavedTerminal& saved) {
    if (!isatty(fd) || tcgetattr(fd, &saved.settings) != 0) return;
    saved.saved = true;
    struct termios raw = saved.settings;
    // The bytes go through as the game sends them and the caller types them.
    io_raw_settings(raw);
    tcsetattr(fd, TCSANOW, &raw);
}

void restore_terminal(int fd, SavedTerminal& saved) {
    if (saved.saved) tcsetattr(fd, TCSANOW, &saved.settings);
    saved.saved = false;
}

// Reads what a descriptor holds right now without blocking it for others:
// poll first (unless a wait has just found it ready), then one read. -1 once
// the other end is gone.
long receive_from(int fd, uint8_t* buffer, size_t capacity, bool ready = false) {
    struct pollfd p = {fd, POLLIN, 0};
    if (!ready) {
        if (io_poll(&p, 1, 0) <= 0) return 0;
        if ((p.revents & POLLIN) == 0) return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) ? -1 : 0;
    }
    ssize_t n = io_read(fd, buffer, capacity);
    if (n > 0) return n;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    return -1;  // end of file, or EIO from a pseudo-terminal whose other side closed
}

class StdioLine : public CallerLine {
  public:
    // The terminal's settings and the output's flags are kept with the last
    // resorts too: a door started from a shell gives the shell its terminal
    // back however it ends.
    StdioLine() {
        make_raw(0, saved_input_);
        output_flags_ = fcntl(1, F_GETFL);
        TerminalToRestore what;
        if (saved_input_.saved) {
            what.settings_fd = 0;
            what.settings = saved_input_.settings;
        }
        if (output_flags_ >= 0) {
            what.flags_fd = 1;
            what.flags = output_flags_;
        }
        arm_restore(RestoreEntry::kStdioLine, what);
        if (output_flags_ >= 0) fcntl(1, F_SETFL, output_flags_ | O_NONBLOCK);
    }
    ~StdioLine() override { close(); }

    long receive(uint8_t* buffer, size_t capacity) override {
        if (hung_up_) return -1;
        if (input_ == LineInput::kEmpty) return 0;
        long n = receive_from(0, buffer, capacity, input_ == LineInput::kReady);
        if (n < 0) {
            hung_up_ = true;
            return n;
        }
        input_ = after_read(static_cast<size_t>(n), capacity);
        return n;
    }
    long send(const uint8_t* bytes, size_t count, int timeout_ms) override {
        if (hung_up_) return -1;
        ssize_t n = io_write_all(1, bytes, count, timeout_ms);
        if (n < 0) hung_up_ = true;
        return n;
    }
    bool carrier() override { return !hung_up_; }
    void close() override {
        disarm_restore(RestoreEntry::kStdioLine);
        restore_terminal(0, saved_input_);
        if (output_flags_ >= 0) fcntl(1, F_SETFL, output_flags_);
        output_flags_ = -1;
        closed_ = true;
    }
    int wait_descriptor() const override { return hung_up_ || closed_ ? -1 : 0; }
    void looked(bool ready) override { input_ = ready ? LineInput::kReady : LineInput::kEmpty; }
    std::string label() const override { return "STDIO"; }

  private:
    SavedTerminal saved_input_;
    int output_flags_ = -1;
    bool hung_up_ = false;
    bool closed_ = false;
    LineInput input_ = LineInput::kUnknown;
};

// --- The sysop's keyboard on a pipe -------------------------------------------
// Where standard input is not a terminal (a script driving a local game), its
// bytes are the keys.

class PipeKeyboard : public LocalKeyboard {
  public:
    bool key_waiting() override {
        fill();
        return head_ < keys_.size();
    }
    int read_key() override {
        fill();
        if (head_ >= keys_.size()) return 0;
        return static_cast<uint8_t>(keys_[head_++]);
    }
    bool closed() override { return ended_ && head_ >= keys_.size(); }
    int wait_descriptor() const override { return ended_ ? -1 : 0; }

  private:
    void fill() {
        if (ended_ || head_ < keys_.size()) return;
        keys_.clear();
        head_ = 0;
        uint8_t buffer[256];
        long n = receive_from(0, buffer, sizeof buffer);
        if (n < 0) ended_ = true;
        if (n > 0) keys_.assign(reinterpret_cast<char*>(buffer), static_cast<size_t>(n));
    }
    std::string keys_;
    size_t head_ = 0;
    bool ended_ = false;
};

LinuxClock linux_clock;
LinuxWaiter linux_waiter;
std::unique_ptr<LocalKeyboard> keyboard;

// A BBS that hands the caller over on standard input (as inetd does) leaves
// no sysop there: the caller's bytes must never be taken for the sysop's keys,
// and the device is the caller's, not a terminal to draw on.
void release_standard_input() {
    if (terminal) {
        terminal->give_back();
        terminal.reset();
        shell.reset();
        platform.display = nullptr;
        platform.shell = nullptr;
    }
    keyboard.reset();
    platform.keyboard = nullptr;
}

CallerLine* open_line(const LineChoice& choice, std::string& error) {
    bool handed_over = choice.kind == LineChoice::Kind::kSerialDescriptor ||
                       choice.kind == LineChoice::Kind::kSocket;
    if (handed_over && choice.descriptor == 0) release_standard_input();
    switch (choice.kind) {
        case LineChoice::Kind::kStdio:
            caller_line = std::make_unique<StdioLine>();
            break;
        case LineChoice::Kind::kSerialDevice:
            caller_line = open_serial_device(choice.device, choice.rate, error);
            break;
        case LineChoice::Kind::kSerialDescriptor:
            caller_line = open_serial_descriptor(choice.descriptor, choice.rate, error);
            break;
        case LineChoice::Kind::kSocket:
            caller_line = open_socket_line(choice.descriptor, choice.telnet, error);
            break;
        case LineChoice::Kind::kNone:
            error = "No caller's line was named!";
            break;
    }
    return caller_line.get();
}

// Lines of the call log held back while the door's screen is on the terminal
// that standard error also reaches.
std::vector<std::string> held_log_lines;
// Standard error is the caller's line too (a stdio door on a pseudo-terminal):
// the log must not go there, or the caller would read it.
bool standard_error_is_the_callers = false;

void write_all_to_standard_error(const std::string& bytes) {
    ssize_t ignored = ::write(2, bytes.data(), bytes.size());
    (void)ignored;
}

void log_line(const std::string& text) {
    if (standard_error_is_the_callers) return;
    if (terminal && isatty(2)) {
        held_log_lines.push_back(text + "\n");
        return;
    }
    write_all_to_standard_error(text + "\n");
}

bool same_file(int a, int b) {
    struct stat first {};
    struct stat second {};
    if (fstat(a, &first) != 0 || fstat(b, &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

void install_linux_platform(StandardStreams standard_streams) {
    install_signal_handlers();
    platform.clock = &linux_clock;
    platform.waiter = &linux_waiter;
    platform.open_line = open_line;
    platform.log_line = log_line;
    standard_error_is_the_callers = standard_streams == StandardStreams::kCaller && same_file(1, 2);
    if (standard_streams == StandardStreams::kCaller) return;
    // In a terminal the door shows its screen there and reads the sysop's keys
    // from it; the command shell exists only there. Otherwise standard input
    // is a script of keys and nothing is shown.
    if (isatty(0) && isatty(1)) {
        terminal = std::make_unique<LinuxTerminal>(0, 1);
        if (terminal->take_over()) {
            platform.display = terminal.get();
            platform.keyboard = terminal.get();
            shell = std::make_unique<LinuxShell>(0);
            platform.shell = shell.get();
            return;
        }
        terminal.reset();
    }
    keyboard = std::make_unique<PipeKeyboard>();
    platform.keyboard = keyboard.get();
}

void uninstall_linux_platform() {
    if (caller_line) caller_line->close();
    if (terminal) terminal->give_back();
    for (const std::string& line : held_log_lines) write_all_to_standard_error(line);
    held_log_lines.clear();
}

void write_to_standard_error(const std::string& text) {
    // In UTF-8, as the call log's lines on the same stream are: the door's
    // square mark shows as its glyph on a terminal, in a pipe to a pager and
    // in the BBS's log alike.
    std::string line = cp437_to_utf8(text) + "\n";
    ssize_t ignored = ::write(2, line.data(), line.size());
    (void)ignored;
}

void report_file_size_limit_as_failure() {
    signal(SIGXFSZ, SIG_IGN);
}
