#include "door/io/door_input.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <string>

#include "door/call/call_info.h"
#include "door/call/program_end.h"
#include "door/io/caller_line.h"
#include "door/io/door_output.h"
#include "door/io/notice_line.h"
#include "door/io/status_line.h"
#include "door/io/time_left.h"
#include "door/platform/platform.h"
#include "door/session.h"

namespace {

constexpr const char* kCarrierMessage = "Loss of Carrier Detected!  Returning to BBS!";
// An idle period ends once more than this many whole seconds have passed.
constexpr int32_t kIdlePeriodSeconds = 60;
constexpr int kIdlePeriods = 3;
// On the notice line once two of the three idle minutes have passed; it goes
// with the next key.
constexpr const char* kIdleWarning =
    "Still there? Press a key within a minute, or you return to the BBS.";

int32_t now_seconds() {
    return platform.clock->seconds_since_midnight();
}

// The most a wait on the caller's line may block of `wanted` milliseconds: a
// line whose hang-up wakes the wait by itself is not looked at in between.
int line_wait_ms(const Session& session, int64_t wanted) {
    int look = remote_mode(session) ? session.line.connection->carrier_look_ms() : -1;
    if (look > 0 && wanted > look) return look;
    return static_cast<int>(std::min<int64_t>(wanted, std::numeric_limits<int>::max()));
}

// A key wait's own state: the idle periods and what the status line shows.
struct KeyWait {
    int32_t mark;            // the start of the idle period, seconds since midnight
    int idle_periods = 0;    // idle periods passed in this attempt
    int status_minutes = 0;  // the minutes on that the status line shows
};

constexpr int64_t kNotDue = std::numeric_limits<int64_t>::max();

// The idle period that began at the mark ends: the status line is drawn, and
// the third ends the call.
int64_t seconds_to_idle_period_end(const KeyWait& wait, int32_t now) {
    return kIdlePeriodSeconds + 1 - seconds_between(wait.mark, now);
}

// The time limit: the call ends once time_left is below 1.
int64_t seconds_to_time_limit(const Session& session, int32_t now) {
    return int64_t{60} * session.call.time_limit -
           seconds_between(session.input.start_seconds, now);
}

// The status line's clock: its minutes on and left change. Only a status line
// that the sysop's screen shows is a reason to wake.
int64_t seconds_to_status_minute(const Session& session, int32_t now) {
    if (platform.display == nullptr || !session.settings.status_line_enabled) return kNotDue;
    return 60 - seconds_between(session.input.start_seconds, now) % 60;
}

// How long a key wait blocks when no key comes: until the nearest of its
// deadlines, each in whole seconds from now (0 or less: due now). A new
// deadline is one more entry here and one more check in door_get_key, which
// acts on them. The seconds are the clock's, so a wait ends within the
// deadline's second, never before it.
int64_t key_wait_ms(const Session& session, const KeyWait& wait) {
    int32_t now = now_seconds();
    const int64_t due_in[] = {
        seconds_to_idle_period_end(wait, now),
        seconds_to_time_limit(session, now),
        seconds_to_status_minute(session, now),
    };
    return std::max<int64_t>(*std::min_element(std::begin(due_in), std::end(due_in)), 1) * 1000;
}

bool local_key_waiting() {
    return platform.keyboard != nullptr && platform.keyboard->key_waiting();
}

}  // namespace

int upper_key(int key) {
    return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
}

int wait_for_key_in(Session& session, const char* allowed) {
    for (;;) {
        int c = upper_key(door_get_key(session));
        for (const char* p = allowed; *p != '\0'; ++p)
            if (static_cast<unsigned char>(*p) == c) return c;
    }
}

void wait_for_any_key(Session& session) {
    (void)door_get_key(session);
}

void door_flush_output(Session& session) {
    door_send_held_back(session);
    serial_flush(session);
    if (platform.display != nullptr) platform.display->refresh(session.screen);
}

void door_delay(Session& session, int milliseconds) {
    door_flush_output(session);
    if (!remote_mode(session)) {
        platform.clock->sleep_ms(milliseconds);
        return;
    }
    // On a caller's line the pause ends at once when the caller hangs up; the
    // next key wait then ends the call.
    int64_t end = platform.clock->milliseconds() + milliseconds;
    for (;;) {
        if (platform.waiter->stop_requested() != 0 || !carrier_present(session)) return;
        int64_t left = end - platform.clock->milliseconds();
        if (left <= 0) return;
        platform.waiter->wait_for_input(line_wait_ms(session, left),
                                        InputWaiter::WaitFor::kLineOnly);
    }
}

int64_t CallerLineWaiting::milliseconds() {
    return platform.clock->milliseconds();
}

void CallerLineWaiting::pass(int descriptor, int timeout_ms) {
    door_flush_output(session_);
    end_call_if_line_lost(session_);
    platform.waiter->wait_for_input(line_wait_ms(session_, timeout_ms),
                                    InputWaiter::WaitFor::kLineOnly, descriptor);
    end_call_if_line_lost(session_);
}

void end_call_with_message(Session& session, const char* message, EndPause pause, CallEnd reason) {
    show_notice(session, message);
    if (pause == EndPause::kOneSecond) door_delay(session, 1000);
    end_program(0, reason);
}

void end_call_if_line_lost(Session& session) {
    if (platform.waiter->stop_requested() != 0 ||
        (remote_mode(session) && !carrier_present(session)))
        end_call_with_message(session, kCarrierMessage, EndPause::kNone, line_lost_reason());
}

bool caller_key_waiting(Session& session) {
    if (!remote_mode(session)) return false;
    InputState& input = session.input;
    int64_t now = platform.clock->milliseconds();
    // Only as many bytes as make a key leave the ring: a caller who types
    // faster than the game reads loses keys to the ring, never to memory.
    while (input.caller_keys.empty() && serial_data_waiting(session)) {
        input.caller_decoder.take(*serial_read_byte(session), input.caller_keys);
        input.last_caller_byte_ms = now;
    }
    if (input.caller_keys.empty() && input.caller_decoder.pending() &&
        now - input.last_caller_byte_ms >= CallerKeyDecoder::kEscapePauseMs)
        input.caller_decoder.pause(input.caller_keys);
    return !input.caller_keys.empty();
}

void drop_caller_keys(Session& session) {
    InputState& input = session.input;
    serial_drop_received(session);
    input.caller_decoder.pause(input.caller_keys);
    input.caller_keys.clear();
}

CallerKey read_caller_key(Session& session) {
    CallerKeys& keys = session.input.caller_keys;
    if (keys.empty()) return CallerKey{};
    CallerKey key = keys.front();
    keys.pop_front();
    return key;
}

void wait_for_keys(Session& session, int64_t timeout_ms) {
    // Bytes that a look at the line (for its carrier, say) took into the ring
    // since the keys were last looked for are keys to decode, not to wait for.
    if (remote_mode(session) && session.line.head != session.line.tail) return;
    const InputState& input = session.input;
    if (remote_mode(session) && input.caller_decoder.pending()) {
        int64_t left = input.last_caller_byte_ms + CallerKeyDecoder::kEscapePauseMs -
                       platform.clock->milliseconds();
        if (left < timeout_ms) timeout_ms = left < 1 ? 1 : left;
    }
    platform.waiter->wait_for_input(line_wait_ms(session, timeout_ms));
}

bool door_key_waiting(Session& session) {
    return local_key_waiting() || caller_key_waiting(session);
}

int door_get_key(Session& session) {
    for (;;) {
        KeyWait wait{now_seconds()};
        draw_status_line(session, StatusLineDraw::kUpdate);
        wait.status_minutes = minutes_on(session);
        if (remote_mode(session) && !carrier_present(session))
            end_call_with_message(session, kCarrierMessage, EndPause::kNone, line_lost_reason());
        while (!local_key_waiting() && !caller_key_waiting(session)) {
            // A hang-up or a stop signal from the BBS ends the call at once,
            // not only at the next attempt.
            end_call_if_line_lost(session);
            int32_t now = now_seconds();
            if (seconds_to_idle_period_end(wait, now) <= 0) {
                draw_status_line(session, StatusLineDraw::kUpdate);
                wait.status_minutes = minutes_on(session);
                wait.mark = now;
                if (++wait.idle_periods >= kIdlePeriods)
                    end_call_with_message(session, "Keyboard input time has expired!",
                                          EndPause::kOneSecond, CallEnd::kIdle);
                // The second period's end is the warning's deadline: one
                // minute before the idle limit.
                if (wait.idle_periods == kIdlePeriods - 1)
                    show_passing_notice(session, session.input.idle_warning, kIdleWarning);
            }
            if (time_left(session) < 1)
                end_call_with_message(session, "Sorry, your time has expired!",
                                      EndPause::kOneSecond, CallEnd::kTimeExpired);
            if (minutes_on(session) != wait.status_minutes) {
                draw_status_line(session, StatusLineDraw::kUpdate);
                wait.status_minutes = minutes_on(session);
            }
            door_flush_output(session);
            // A line that hung up while the flush wrote to it ends the call
            // now: a gone line no longer wakes the wait.
            end_call_if_line_lost(session);
            wait_for_keys(session, key_wait_ms(session, wait));
        }
        // A key from either side, the sysop's function keys too: the caller
        // is back, and the warning goes before anything else is drawn.
        take_back_notice(session, session.input.idle_warning);
        if (local_key_waiting()) {
            int c = read_local_key(session);
            if (c != 0) return c;
            continue;
        }
        CallerKey key = read_caller_key(session);
        // The chat writes what is typed: a cursor key there moves nothing.
        if (key.cursor_key && session.settings.in_chat) continue;
        return key.code;
    }
}

int read_local_key(Session& session) {
    if (platform.keyboard == nullptr) return 0;
    int c = platform.keyboard->read_key();
    if (c != 0) return c;
    int scan = platform.keyboard->read_key();
    if (session.sysop_keys != nullptr) session.sysop_keys(session, scan);
    return 0;
}
