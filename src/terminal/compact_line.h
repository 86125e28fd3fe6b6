#pragma once
// The compact line: what a caller's terminal is sent when the sysop chooses
// COMPACT YES, or COMPACT AUTO on a slow line. Every screen is written as
// always (the full line) and passes through this filter on its way to the
// caller. The filter keeps two models,
// each the door's own ANSI interpreter over a screen of its own: what the full
// line would have made of the caller's screen, and what the caller's screen
// shows now. Whenever the door waits (and before anything it cannot model),
// it sends only what makes the second like the first: no colour that is
// already in force, no cell that already shows what it should, no clearing of
// cells already blank, cursor moves by the shortest sequence.
//
// What the filter cannot be sure of goes out exactly as it came, after the
// caller's screen has been brought up to date: sequences it does not model,
// a line end or a wrap at the foot of the door's 23 rows (the caller's
// terminal may scroll there, or not), writes in the last column, backspaces,
// tabs, form feeds, and everything while the cursor or colour is unknown.
// On a RIPscrip terminal the colour sequences are held back (a RIPscrip
// command line, "!|" at the start of a line, needs none, and text gets the
// colour it would have had), and the command lines are held for the model
// of the caller's picture (rip_model.h), which sends at each wait what makes
// the caller's picture like the full line's.
//
// No input or output here: bytes in, bytes out.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "terminal/ansi_interpreter.h"
#include "terminal/rip_model.h"
#include "terminal/text_screen.h"

class CompactLine {
  public:
    CompactLine();
    ~CompactLine();
    CompactLine(CompactLine&&) noexcept;
    CompactLine& operator=(CompactLine&&) noexcept;

    // The caller's terminal takes RIPscrip.
    void set_rip_terminal(bool rip);
    // The icons a RIPscrip caller holds, by size: the picture is followed
    // only where it shows icons of known size.
    void set_rip_icon_sizes(std::vector<RipIconSize> sizes);
    // Takes bytes of the full line; appends what must go to the caller now.
    void take(const std::string& full, std::string& out);
    // Appends what brings the caller's screen and cursor up to date (before
    // the door waits for the caller).
    void bring_up_to_date(std::string& out);
    // As bring_up_to_date, and the colour in force too (at the end of the call,
    // for the BBS that takes the caller back).
    void finish(std::string& out);

    // For measurements: the bytes of the full line's RIPscrip commands that
    // changed the caller's picture so far (rip_model.h).
    size_t rip_changing_bytes() const;

  private:
    void catch_up(std::string& out, bool colour);

    struct Models;
    std::unique_ptr<Models> models_;
};
