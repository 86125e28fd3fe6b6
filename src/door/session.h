#pragma once
// Everything the door keeps for one call: the call record and the door's
// settings, the state of the keyboard and the time limit, the caller's line,
// the sysop's local screen as the door's ANSI interpreter keeps it, and the
// error reports for standard error. One call is one process: the program's
// main makes its one session and hands it to the door's start-up, which hands
// it on to the game; the door's output and input work on the session they are
// given.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "door/call/call_info.h"
#include "door/io/caller_line.h"
#include "door/io/door_input.h"
#include "terminal/ansi_interpreter.h"

struct Session {
    Session();  // the local console draws on platform.screen
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Every part back to its start value (for a test that runs the door more
    // than once on one session).
    void reset();

    CallInfo call;
    DoorSettings settings;
    InputState input;
    SerialState line;
    AnsiInterpreter local_console;
    // Reports of start-up and run-time errors, written to standard error once
    // the local terminal has been given back.
    std::vector<std::string> error_reports;
    // Draws the game's screen on a RIP caller's terminal again, whole, after
    // the sysop's chat or shell took it away (RipScreenRepaint sets it while
    // that screen is up). Empty: the door sends the local screen back instead.
    std::function<void()> repaint_rip_screen;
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
