#pragma once
// Shared by the rules, turn and sign-in tests: a caller on a fake line (keys
// scripted on the line, every byte sent collected), small fixture maps on an
// otherwise empty world, and the dice a case needs put in through the dice's
// chosen values.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "door/call/call_info.h"
#include "door/call/program_end.h"
#include "door/door_startup.h"
#include "door/io/caller_line.h"
#include "door/io/door_input.h"
#include "door/platform/fake_platform.h"
#include "door/platform/platform.h"
#include "door/session.h"
#include "present/turn_views.h"
#include "rules/turn.h"
#include "state/dice.h"
#include "state/game_state.h"
#include "test_support.h"

// The caller's terminal: RIPscrip, ANSI, or neither (plain text).
enum class Screen { kRip, kAnsi, kPlain };

// A remote caller whose terminal takes the given form, with a session, world
// and dice of its own. The world starts empty: every square open land with no
// unit and no owner, every slot free. `turn` is player 1's turn on `world`
// with `dice` and `news`, shown in that form.
struct RulesCall : TestWorld {
    explicit RulesCall(Screen form = Screen::kAnsi)
        : fake(line_options()), view(start_call(form)), turn{*view, world, dice, news, 1} {}

    void keys(const std::string& bytes) { fake.line.send_now(bytes); }

    // Everything sent to the caller since the last call.
    std::string take_sent() {
        serial_flush(session);
        std::string out = fake.line.sent.substr(taken_);
        taken_ = fake.line.sent.size();
        return out;
    }

    // Runs `body`; true when the door ended the call inside it (the script ran
    // out of keys and the caller idled away).
    template <typename Body>
    bool ends_call(Body body) {
        try {
            body();
        } catch (const ProgramEnd& end) {
            record_program_end(session, end);
            return true;
        }
        return false;
    }

    static FakePlatform::Options line_options() {
        FakePlatform::Options o;
        o.keyboard = false;
        o.line = true;
        return o;
    }

    TempDir dir;
    FakePlatform fake;
    Session session;
    std::unique_ptr<TurnView> view;
    Turn turn;

  private:
    std::unique_ptr<TurnView> start_call(Screen form) {
        fake.install();
        serial_attach(session, &fake.line);
        session.input.start_seconds = platform.clock->seconds_since_midnight();
        session.call.rip_mode = form == Screen::kRip;
        session.call.ansi_mode = form == Screen::kAnsi;
        session.call.baud_rate = 38400;
        return turn_view_for_caller(session, world);
    }

    size_t taken_ = 0;
};

// The text with ANSI escape sequences taken out: what the caller reads.
inline std::string plain(const std::string& bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == 27 && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            i += 2;
            while (i < bytes.size() && !(bytes[i] >= '@' && bytes[i] <= '~')) ++i;
            continue;
        }
        out += bytes[i];
    }
    return out;
}

// The ANSI screens that begin with a menu's title, one per showing, as the
// caller reads them.
inline std::vector<std::string> screens_titled(const std::string& sent, const std::string& title) {
    std::vector<std::string> screens;
    std::string text = plain(sent);
    for (size_t at = text.find(title); at != std::string::npos;) {
        size_t next = text.find(title, at + title.size());
        screens.push_back(text.substr(at, next == std::string::npos ? next : next - at));
        at = next;
    }
    return screens;
}

// Counts the non-overlapping occurrences of `part` in `text`.
inline int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size()))
        ++count;
    return count;
}
