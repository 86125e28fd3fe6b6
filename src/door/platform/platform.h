#pragma once
// The seam between the door and the machine it runs on. Each service is a
// small record of operations with a Linux implementation (linux_*.cpp) and a
// fake (fake_platform.h) that scripts keys, bytes and time for tests. The door
// layer reaches them only through the one global `platform`, filled once at
// start-up; nothing above door/platform/ touches file descriptors, termios,
// poll, the clock, signals or the shell.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "terminal/text_screen.h"

struct CalendarDate {
    int year = 1980;
    int month = 1;        // 1..12
    int day = 1;          // 1..31
    int day_of_week = 2;  // 0 = Sunday
};

// Wall clock and waits.
class Clock {
  public:
    virtual ~Clock() = default;
    // Local time of day in whole seconds, 0..86399.
    virtual int32_t seconds_since_midnight() = 0;
    virtual CalendarDate today() = 0;
    // Waits the given milliseconds (output is flushed first by the caller).
    virtual void sleep_ms(int milliseconds) = 0;
    // Milliseconds from a fixed moment, never going back (for time-outs).
    virtual int64_t milliseconds() = 0;
};

// Shows the text screen on the sysop's terminal.
class LocalDisplay {
  public:
    virtual ~LocalDisplay() = default;
    // Brings the terminal up to date with the screen; sends only what changed.
    virtual void refresh(const TextScreen& screen) = 0;
    // The local beep for BEL.
    virtual void beep() = 0;
    // Hands the terminal back in its normal state (for the command shell),
    // and takes it over again afterwards, redrawing everything.
    virtual void suspend() = 0;
    virtual void resume() = 0;
    // The size of the sysop's terminal in characters; the screen is shown
    // from its top left corner, and what lies beyond the terminal is not seen.
    virtual int rows() const { return kScreenRows; }
    virtual int columns() const { return kScreenColumns; }
};

// The sysop's keyboard. Ordinary keys are their character codes 1..255; a
// special key is a 0 followed, on the next read, by its BIOS scan code.
class LocalKeyboard {
  public:
    virtual ~LocalKeyboard() = default;
    virtual bool key_waiting() = 0;  // never blocks
    virtual int read_key() = 0;      // the next code; 0 when none is waiting
    // No key will ever come again (a keyboard on a pipe that has ended).
    virtual bool closed() { return false; }
    virtual int wait_descriptor() const { return -1; }
};

// The BIOS scan codes of the sysop's special keys.
constexpr uint8_t kScanAltD = 0x20;  // the command shell
constexpr uint8_t kScanF6 = 0x40;    // five minutes less
constexpr uint8_t kScanF7 = 0x41;    // five minutes more
constexpr uint8_t kScanF9 = 0x43;    // end the call
constexpr uint8_t kScanF10 = 0x44;   // chat with the caller
constexpr uint8_t kScanHome = 0x47;  // the status line's help

// The raw byte path to the remote caller: a pseudo-terminal or pipes on
// standard input and output, a serial device, or a socket. The door's serial
// layer keeps the receive ring, flow control and output gathering above it.
class CallerLine {
  public:
    virtual ~CallerLine() = default;
    // Moves what the caller has sent into `buffer` without waiting. Returns the
    // number of bytes, 0 when nothing is there, -1 once the line has hung up.
    virtual long receive(uint8_t* buffer, size_t capacity) = 0;
    // Sends up to `count` bytes, waiting at most `timeout_ms` for the line to
    // take any. Returns the bytes taken (0 after the timeout), -1 on hang-up.
    virtual long send(const uint8_t* bytes, size_t count, int timeout_ms) = 0;
    // The modem's carrier, or for other lines: not hung up.
    virtual bool carrier() = 0;
    // A serial device takes the door's output in pieces, so that an XOFF from
    // the caller is obeyed between them; a socket or a pipe takes all that is
    // gathered in one write.
    virtual bool sends_in_pieces() const { return false; }
    // Stops using the line; the connection stays up for the BBS.
    virtual void close() = 0;
    virtual int wait_descriptor() const { return -1; }
    // The waiter has just looked at wait_descriptor(): `ready` when bytes (or
    // a hang-up) were there, false when nothing was. Until its next read a
    // line may go by it and leave out a system call: after a wait that found
    // nothing, and after a read that took all there was, it has nothing to
    // read until the next wait says so.
    virtual void looked(bool ready) { (void)ready; }
    // How often a wait must look at the carrier, in milliseconds: never (-1)
    // for a line whose hang-up wakes the waiter by itself; a serial device
    // that reports DCD, whose loss wakes nothing, is looked at every second.
    virtual int carrier_look_ms() const { return -1; }
    // Short text for the status line when the drop file gives no rate.
    virtual std::string label() const { return "REMOTE"; }
};

// Runs the sysop's command shell on the local terminal.
class CommandShell {
  public:
    virtual ~CommandShell() = default;
    // Runs `program` with an empty command line and waits for it; false when
    // it could not be started, with the cause in `error`.
    virtual bool run(const std::string& program, std::string& error) = 0;
    // The working directory, and a way back to it.
    virtual std::string current_directory() = 0;
    virtual bool change_directory(const std::string& path) = 0;
    // The environment variable, or empty.
    virtual std::string environment(const std::string& name) = 0;
};

// Blocks until a local key or a caller's byte may be waiting, a stop was
// requested, or the timeout has passed. An idle door spends its time here.
class InputWaiter {
  public:
    // What may end the wait early: a local key or a caller's byte, or only the
    // caller's line (a wait for the terminal's answer or for XON, during which a
    // key the sysop has typed stays unread and must not end every wait at once).
    enum class WaitFor { kKeysAndLine, kLineOnly };

    virtual ~InputWaiter() = default;
    // `also`, when not -1, is one more descriptor whose becoming readable
    // ends the wait (a lock that was waited for has been handed over).
    virtual void wait_for_input(int timeout_ms, WaitFor what = WaitFor::kKeysAndLine,
                                int also = -1) = 0;
    // A signal asked the door to stop: SIGHUP (the caller hung up) or SIGTERM
    // and SIGINT from the BBS. 0 when none.
    virtual int stop_requested() = 0;
};

// Which caller's line the door is to open, as the command line and the drop
// file name it.
struct LineChoice {
    enum class Kind {
        kNone,              // a local call
        kStdio,             // standard input and output (--stdio)
        kSerialDevice,      // a serial device by path: COM1..COM4 or --device
        kSerialDescriptor,  // a serial device the BBS already opened (DOOR32.SYS type 1)
        kSocket,            // a socket the BBS left open (DOOR32.SYS type 2)
    };
    Kind kind = Kind::kNone;
    std::string device;   // for kSerialDevice
    int descriptor = -1;  // for kSerialDescriptor and kSocket
    int32_t rate = 0;     // for serial lines: the rate to program, 0 to leave it
    bool telnet = false;  // for kSocket: the connection speaks telnet
};

// The machine's services, chosen once at start-up. What belongs to one call
// (the local screen's cells, the caller's line once it is open) is kept in
// the call's session (door/session.h), not here.
struct Platform {
    LocalDisplay* display = nullptr;    // none in a stdio door or a test
    LocalKeyboard* keyboard = nullptr;  // none in a stdio door
    Clock* clock = nullptr;
    CommandShell* shell = nullptr;
    InputWaiter* waiter = nullptr;
    // When set, every byte given to the local console is appended here, so a
    // test can follow what the sysop sees as a stream.
    std::string* local_transcript = nullptr;
    // Opens the caller's line; returns null and sets `error` (a text naming
    // the device) when it cannot be opened.
    std::function<CallerLine*(const LineChoice&, std::string& error)> open_line;
    // Writes one line of the call log (UTF-8 text, no line end) to standard
    // error, where BBS packages log a door's messages. While standard error is
    // the terminal that shows the door's screen, the line waits until the
    // terminal is given back. Not set: the line goes nowhere.
    std::function<void(const std::string& line)> log_line;
};

extern Platform platform;
