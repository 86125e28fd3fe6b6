#pragma once
// The real program as a child process, with a scripted remote caller on the
// other end of its line: a pseudo-terminal standing for the modem, a socket
// pair standing for the telnet connection, or pipes on standard input and
// output. Every wait is bounded (10 seconds unless said otherwise); nothing
// is asserted about how long anything took.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

constexpr int kExpectLimitMs = 10000;

// The caller's end of the line: what it has received, and a way to send.
class RemoteCaller {
  public:
    RemoteCaller() = default;
    RemoteCaller(int read_fd, int write_fd) : read_fd_(read_fd), write_fd_(write_fd) {}
    ~RemoteCaller() { hang_up(); }
    RemoteCaller(const RemoteCaller&) = delete;
    RemoteCaller& operator=(const RemoteCaller&) = delete;

    // Waits until `text` has arrived after what earlier expectations matched.
    ::testing::AssertionResult expect(const std::string& text, int limit_ms = kExpectLimitMs);
    // True when nothing at all arrives within `ms` (for output that must be held).
    bool nothing_arrives_within(int ms);
    void send(const std::string& bytes);
    // The caller goes away: its ends of the line are closed.
    void hang_up();
    // Everything received since the last match.
    std::string unmatched() const { return received.substr(mark); }

    std::string received;  // every byte the caller has received
    size_t mark = 0;       // where the next expectation starts looking

  private:
    // Reads what arrives within `ms`; false once the line has closed.
    bool read_some(int ms);
    int read_fd_ = -1;
    int write_fd_ = -1;
    bool closed_ = false;
};

// The program running in a directory of its own.
class ChildDoor {
  public:
    ~ChildDoor();
    // Starts the program with `arguments` in `directory`. `standard_input` and
    // `standard_output` become its descriptors 0 and 1 (-1: /dev/null); each
    // pair of `inherited` puts the parent's descriptor `second` at the child's
    // number `first`. Standard error goes to the file "stderr.txt" there.
    void start(const std::string& directory, const std::vector<std::string>& arguments,
               int standard_input, int standard_output,
               const std::vector<std::pair<int, int>>& inherited = {});
    // Waits for the program to end; its exit code, or -1 when it had to be killed.
    int wait_for_exit(int limit_ms = kExpectLimitMs);
    // What the program wrote on standard error.
    std::string standard_error() const;
    // A file-size limit (RLIMIT_FSIZE, in bytes) for the program; none when negative.
    long file_size_limit = -1;

  private:
    pid_t pid_ = -1;
    std::string directory_;
};

// A pipe whose two descriptors are closed on exec (the child gets copies).
struct Pipe {
    Pipe();
    ~Pipe();
    void close_read();
    void close_write();
    int read_fd = -1;
    int write_fd = -1;
};

struct PseudoTerminal;
// Makes the pair stand for the caller's modem: raw from the start, so that
// nothing the caller sends is ever echoed, and both ends closed on exec, so
// that closing the master in the test hangs the line up for the program.
void make_modem(PseudoTerminal& pty);

// The configuration file and DOOR32.SYS for a call on `comm_type` with the
// descriptor `handle`, written into `directory`; `settings` are setting lines
// after the configuration's five.
void write_door32_call(const std::string& directory, int comm_type, int handle,
                       const std::string& settings = "");
