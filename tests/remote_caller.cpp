/*
 * Runs the door in a child process and plays the caller at the other end of its line. A test
 * writes the call's files, starts the child with its descriptors placed at agreed numbers, then
 * sends keys and waits for text. Everything read is appended to one buffer, and a mark in it moves
 * past each match, so expectations are met in order. On destruction the caller closes its
 * descriptors, and a child not yet waited for is killed.
 */
#include "remote_caller.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "pty_support.h"
#include "test_support.h"

namespace {

long long now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    // The variable passed in becomes -1, so a second close does nothing and cannot hit a
    // descriptor number that has since been reused.
    fd = -1;
}

// A caller that writes into a line whose program has gone gets EPIPE, not a signal.
const bool kPipeSignalIgnored = [] {
    signal(SIGPIPE, SIG_IGN);
    return true;
}();

}  // namespace

// --- The caller's end ----------------------------------------------------------

bool RemoteCaller::read_some(int ms) {
    if (closed_ || read_fd_ < 0) return false;
    struct pollfd p = {read_fd_, POLLIN, 0};
    int ready = poll(&p, 1, ms);
    // True means only that the line is still open: an interrupted or timed-out poll also gives
    // true with nothing added, and the callers work out the time left themselves.
    if (ready < 0 && errno == EINTR) return true;
    if (ready <= 0) return ready == 0;
    char buffer[4096];
    ssize_t n = read(read_fd_, buffer, sizeof buffer);
    if (n > 0) {
        received.append(buffer, static_cast<size_t>(n));
        return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    closed_ = true;  // end of file, or EIO from a pseudo-terminal whose program has gone
    return false;
}

::testing::AssertionResult RemoteCaller::expect(const std::string& text, int limit_ms) {
    long long deadline = now_ms() + limit_ms;
    for (;;) {
        size_t found = received.find(text, mark);
        if (found != std::string::npos) {
            // The mark goes just past the match, so the same bytes cannot satisfy two
            // expectations: with "abab" received, expecting "ab" twice moves it to 2, then 4.
            mark = found + text.size();
            return ::testing::AssertionSuccess();
        }
        long long left = deadline - now_ms();
        bool open = left > 0 && read_some(static_cast<int>(left));
        if (!open)
            return ::testing::AssertionFailure()
                   << (left > 0 ? "the line closed" : "nothing more came")
                   << " while the caller waited for \"" << visible(text)
                   << "\"; received since the last match: \"" << visible(unmatched()) << "\"";
    }
}

bool RemoteCaller::nothing_arrives_within(int ms) {
    size_t before = received.size();
    long long deadline = now_ms() + ms;
    for (long long left = ms; left > 0; left = deadline - now_ms())
        if (!read_some(static_cast<int>(left))) break;
    // Bytes that did arrive stay in the buffer for a later expectation, and a line that closes
    // quietly counts as nothing arriving.
    return received.size() == before;
}

void RemoteCaller::send(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size() && write_fd_ >= 0) {
        ssize_t n = write(write_fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ASSERT_GT(n, 0) << "the caller could not send \"" << visible(bytes) << "\"";
        done += static_cast<size_t>(n);
    }
}

void RemoteCaller::hang_up() {
    // On a socket or pseudo-terminal both members hold one descriptor, and closing that number
    // twice could close something opened in between.
    if (read_fd_ == write_fd_) write_fd_ = -1;
    close_fd(read_fd_);
    close_fd(write_fd_);
}

// --- The program -----------------------------------------------------------------

ChildDoor::~ChildDoor() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void ChildDoor::start(const std::string& directory, const std::vector<std::string>& arguments,
                      int standard_input, int standard_output,
                      const std::vector<std::pair<int, int>>& inherited) {
    directory_ = directory;
    std::vector<std::string> words = {THARNWOLD_PROGRAM};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // The pointers refer to the strings in words, so words must be complete by now and stay
    // unchanged until execv. It is built before the fork because allocating memory in the child is
    // not safe if the parent has other threads.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::string error_file = directory + "/stderr.txt";

    pid_ = fork();
    ASSERT_GE(pid_, 0) << "fork failed";
    if (pid_ != 0) return;

    // The child: only calls that are safe after fork, then the program.
    auto place = [](int from, int to) {
        if (from < 0) from = open("/dev/null", O_RDWR);
        if (from == to) {
            fcntl(to, F_SETFD, 0);  // dup2 onto itself would keep close-on-exec
        } else {
            dup2(from, to);
        }
    };
    if (chdir(directory.c_str()) != 0) _exit(127);
    for (const auto& [child_number, parent_fd] : inherited) place(parent_fd, child_number);
    place(standard_input, 0);
    place(standard_output, 1);
    int error_fd = open(error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    place(error_fd, 2);
    if (file_size_limit >= 0) {
        struct rlimit limit = {static_cast<rlim_t>(file_size_limit),
                               static_cast<rlim_t>(file_size_limit)};
        // The limit carries over execv. A child that fails here ends with 126, and one that fails
        // at the directory or at execv with 127; wait_for_exit returns that number like any exit
        // code.
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    // Nothing else of the test's (or of whatever started the tests) reaches
    // the door: a handle the test means to be closed must be closed.
    for (int fd = 3; fd < 1024; ++fd) {
        bool handed_over = false;
        for (const auto& entry : inherited) handed_over = handed_over || entry.first == fd;
        // The numbers kept are the child's, so the parent's original descriptors are closed here
        // too, unless their number was itself handed over.
        if (!handed_over) close(fd);
    }
    execv(argv[0], argv.data());
    _exit(127);
}

int ChildDoor::wait_for_exit(int limit_ms) {
    if (pid_ <= 0) return -1;
    long long deadline = now_ms() + limit_ms;
    int status = 0;
    for (;;) {
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) break;
        if (now_ms() >= deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
            return -1;
        }
        poll(nullptr, 0, 20);
    }
    // The child has been reaped and its number may go to another process, so the destructor must
    // not signal it.
    pid_ = -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A program ended by a signal gives -1 too, the same as one that ran out of time.
    return -1;
}

std::string ChildDoor::standard_error() const {
    std::ifstream in(directory_ + "/stderr.txt", std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// --- Lines --------------------------------------------------------------------------

Pipe::Pipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) == 0) {
        read_fd = fds[0];
        write_fd = fds[1];
    }
}

Pipe::~Pipe() {
    close_read();
    close_write();
}

void Pipe::close_read() {
    close_fd(read_fd);
}

void Pipe::close_write() {
    close_fd(write_fd);
}

void make_modem(PseudoTerminal& pty) {
    fcntl(pty.master, F_SETFD, FD_CLOEXEC);
    fcntl(pty.slave, F_SETFD, FD_CLOEXEC);
    struct termios raw {};
    // The settings belong to the terminal device, not to this descriptor, so they also hold for a
    // program that opens the slave by its path.
    if (tcgetattr(pty.slave, &raw) == 0) {
        cfmakeraw(&raw);
        tcsetattr(pty.slave, TCSANOW, &raw);
    }
}

void write_door32_call(const std::string& directory, int comm_type, int handle,
                       const std::string& settings) {
    // Both files are complete on return, since the streams flush when they go out of scope, so the
    // program can be started straight afterwards.
    std::ofstream config(directory + "/door.cfg", std::ios::binary);
    config << "DOOR32\r\n" << directory << "\r\n\r\n\r\n0\r\n" << settings;
    std::ofstream drop(directory + "/DOOR32.SYS", std::ios::binary);
    drop << comm_type << "\r\n"       // comm type: 0 local, 1 serial, 2 telnet
         << handle << "\r\n"          // the descriptor left open
         << "0\r\n"                   // rate: none for a socket
         << "Tharnwold Test BBS\r\n"  // the BBS's name
         << "1\r\n"                   // user record
         << "Remote Caller\r\n"       // real name
         << "Remote\r\n"              // handle
         << "100\r\n"                 // security level
         << "60\r\n"                  // minutes left
         << "1\r\n"                   // emulation: ANSI
         << "1\r\n";                  // node
}
