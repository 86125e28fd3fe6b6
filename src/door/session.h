#pragma once
// Everything the door keeps for one call: the call record and the door's
// settings, the state of the keyboard and the time limit, the caller's line,
// the sysop's local screen as the door's ANSI interpreter keeps it, and the
// error reports for standard error. One call is one process: the program's
// main makes its one session and hands it to the door's start-up, which hands
// it on to the game; the door's output and input work on the session they are
// given.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "door/call/call_info.h"
#include "terminal/ansi_interpreter.h"
#include "terminal/caller_keys.h"
#include "terminal/compact_line.h"

// A message on the door's notice line that goes again, and what it covered
// (door/io/notice_line.h).
struct PassingNotice {
    bool shown = false;
    std::vector<uint8_t> row;        // ANSI: the 80 cells of row 23 it was written over
    int column = 1, row_number = 1;  // the cursor before it, in the door window
    int foreground = 7, background = 0;
    size_t length = 0;
};

class CallerLine;

// What the key wait and the status line keep (door/io/door_input.h).
struct InputState {
    int32_t start_seconds = 0;             // seconds since midnight at door start-up
    int32_t remembered_cursor_shape = -1;  // -1 until first hidden
    int status_rows_drawn = 0;             // the status line's last layout: 1 or 2 rows
    // The caller's bytes turned into keys: the decoder, the keys not yet
    // read, and when the last byte came (for the pause after a lone ESC).
    CallerKeyDecoder caller_decoder;
    CallerKeys caller_keys;
    int64_t last_caller_byte_ms = 0;
    PassingNotice idle_warning;  // on the notice line while the caller idles
};

// The caller's line (door/io/caller_line.h): the receive ring, the carrier,
// and the output gathered for the line.
constexpr int kReceiveRingSize = 1024;

struct SerialState {
    CallerLine* connection = nullptr;  // the caller's line; none in a local call
    std::array<uint8_t, kReceiveRingSize> receive_ring{};
    uint16_t head = 0;  // next byte to take; changed only by the reader
    uint16_t tail = 0;  // next place to store; changed only by serial_receive_bytes
    bool xoff_received = false;
    bool hung_up = false;
    std::string output;  // gathered bytes not yet handed to the line
    // The compact line, while the sysop has chosen it and ANSI is on.
    std::unique_ptr<CompactLine> compact;
    bool ripscrip_terminal = false;      // the caller's terminal takes RIPscrip
    std::vector<RipIconSize> rip_icons;  // the icons it holds, for the compact line
    // The caller's terminal shows UTF-8: what the door sends in code page 437
    // leaves in UTF-8, after the compact line.
    bool utf8_terminal = false;
};

struct Session {
    Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Every part back to its start value (for a test that runs the door more
    // than once on one session).
    void reset();

    CallInfo call;
    DoorSettings settings;
    InputState input;
    SerialState line;
    // The sysop's local screen: 80 by 25 cells, the door window and the
    // status rows, shown on the local display when there is one.
    TextScreen screen;
    // Draws what the door writes on the local screen.
    AnsiInterpreter local_console;
    // Reports of start-up and run-time errors, written to standard error once
    // the local terminal has been given back.
    std::vector<std::string> error_reports;
    // Draws the game's screen on a RIP caller's terminal again, whole, after
    // the sysop's chat or shell took it away (RipScreenRepaint sets it while
    // that screen is up). Empty: the door sends the local screen back instead.
    std::function<void()> repaint_rip_screen;
    // Carries out a special key the sysop pressed at the local keyboard
    // during a key wait (F6, F7, F9, F10, Alt+D, Home); none: such keys do
    // nothing. The start-up installs the door's own.
    void (*sysop_keys)(Session& session, int scan_code) = nullptr;
};

// While it lives, the session's RIP screen is drawn again by `repaint`; the
// screen it was shown over gets its own back when it goes.
class RipScreenRepaint {
  public:
    RipScreenRepaint(Session& session, std::function<void()> repaint)
        : session_(session), over_(std::move(session.repaint_rip_screen)) {
        session.repaint_rip_screen = std::move(repaint);
    }
    ~RipScreenRepaint() { session_.repaint_rip_screen = std::move(over_); }
    RipScreenRepaint(const RipScreenRepaint&) = delete;
    RipScreenRepaint& operator=(const RipScreenRepaint&) = delete;

  private:
    Session& session_;
    std::function<void()> over_;
};
