#pragma once
// A caller on line for the screen tests: every byte the door sends reaches
// `line.sent`, keys are scripted on the line, and the clock is the fake one.

#include <string>
#include <vector>

#include "door/call/call_info.h"
#include "door/io/caller_line.h"
#include "door/io/door_input.h"
#include "door/io/door_output.h"
#include "door/platform/fake_platform.h"
#include "door/platform/platform.h"
#include "door/session.h"
#include "present/form_widgets.h"
#include "present/map_view.h"
#include "present/rip.h"
#include "state/game_state.h"
#include "test_support.h"

// The call's session and the world it shows are the fixture's own.
struct CallerOnLine : TestWorld {
    enum class Form { kRip, kAnsi, kPlain };

    explicit CallerOnLine(Form form) : fake(options()) {
        fake.install();
        serial_attach(session, &fake.line);
        session.input.start_seconds = platform.clock->seconds_since_midnight();
        session.call.rip_mode = form == Form::kRip;
        session.call.ansi_mode = form == Form::kAnsi;
    }

    // Everything sent since the last call.
    std::string take_sent() {
        serial_flush(session);
        std::string out = fake.line.sent.substr(taken_);
        taken_ = fake.line.sent.size();
        return out;
    }

    void keys(const std::string& bytes) { fake.line.send_now(bytes); }

    // The widgets of the caller's form, as the session's call record has it now.
    const FormWidgets& form() const { return form_widgets(session.call); }

    static FakePlatform::Options options() {
        FakePlatform::Options o;
        o.line = true;
        return o;
    }

    FakePlatform fake;
    Session session;
    MapWindowCache window;  // what the map window last sent

  private:
    size_t taken_ = 0;
};

// One RIPscrip line as door_writeln sends it when only RIP is on.
inline std::string rip_line(const std::string& text) {
    return text + "\r\n";
}

// The ANSI colour sequence of foreground on background (0..7): "\x1b[0;1;33;40m"
// is 14 on 0.
inline std::string sgr(int foreground, int background) {
    static const char ansi_digit[] = "04261537";  // PC colour order to ANSI's
    std::string s = "\x1b[0";
    if (foreground & 8) s += ";1";
    return s + ";3" + ansi_digit[foreground & 7] + ";4" + ansi_digit[background & 7] + "m";
}

inline std::string at(int column, int row) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// The aiming cursor at (dx, dy) from the firing unit as it is drawn: the
// dashes above and below the square in ANSI, the rectangle command in RIP.
// An aim step that offers the same keys draws only the cursor (the menu stays),
// so tests wait for it there.
inline std::string ansi_aim_cursor(int dx, int dy) {
    int column = (dx + 5) * 4, row = (dy + 5) * 2;
    return at(column, row - 1) + "---" + at(column, row + 1) + "---";
}
inline std::string rip_aim_cursor(int dx, int dy) {
    return "!" + rectangle_command((dx + 5) * 30 - 5, (dy + 5) * 20 - 2, (dx + 5) * 30 + 25,
                                   (dy + 5) * 20 + 20);
}

// door_writeln in ANSI mode: the text, the line end in 7 on 0, then the
// colour that was in force again.
inline std::string ansi_line(const std::string& text, int foreground, int background) {
    return text + sgr(7, 0) + "\r\n" + sgr(foreground, background);
}

// One screen of twenty lines of a viewer (the instructions, the news) as an
// ANSI caller gets it: rows 1 to 20 cleared and written, missing lines empty.
inline std::string ansi_pager_screen(const std::vector<std::string>& lines) {
    std::string out = sgr(7, 0) + sgr(15, 0);
    for (int i = 1; i <= 20; ++i) {
        std::string line = i <= static_cast<int>(lines.size()) ? lines[i - 1] : "";
        out += at(1, i) + ansi_line("\x1b[K", 15, 0) + at(1, i) + ansi_line(line, 15, 0);
    }
    return out;
}

// The same screen for a RIP caller: the text window erased, then each row.
inline std::string rip_pager_screen(const std::vector<std::string>& lines) {
    const char* rows = "0123456789ABCDEFGHIJK";
    std::string out = rip_line("!|e");
    for (int i = 1; i <= 20; ++i) {
        out += rip_line(std::string("!|g010") + rows[i]);
        out += rip_line(i <= static_cast<int>(lines.size()) ? lines[i - 1] : "");
    }
    return out;
}
