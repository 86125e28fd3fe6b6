#include "door/io/door_input.h"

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
// On the notice line once two of the three idle minutes have passed; it goes
// with the next key.
constexpr const char* kIdleWarning =
    "Still there? Press a key within a minute, or you return to the BBS.";
// The longest single block in a wait: the one-second clock checks keep their meaning.
constexpr int kWaitSliceMs = 1000;

int32_t now_seconds() {
    return platform.clock->seconds_since_midnight();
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
        platform.waiter->wait_for_input(left < kWaitSliceMs ? static_cast<int>(left) : kWaitSliceMs,
                                        InputWaiter::WaitFor::kLineOnly);
    }
}

int64_t CallerLineWaiting::milliseconds() {
    return platform.clock->milliseconds();
}

void CallerLineWaiting::pass(int descriptor, int timeout_ms) {
    door_flush_output(session_);
    end_call_if_line_lost(session_);
    platform.waiter->wait_for_input(timeout_ms < kWaitSliceMs ? timeout_ms : kWaitSliceMs,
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

void wait_for_keys(Session& session, int timeout_ms) {
    const InputState& input = session.input;
    if (remote_mode(session) && input.caller_decoder.pending()) {
        int64_t left = input.last_caller_byte_ms + CallerKeyDecoder::kEscapePauseMs -
                       platform.clock->milliseconds();
        if (left < timeout_ms) timeout_ms = left < 1 ? 1 : static_cast<int>(left);
    }
    platform.waiter->wait_for_input(timeout_ms);
}

bool door_key_waiting(Session& session) {
    return local_key_waiting() || caller_key_waiting(session);
}

int door_get_key(Session& session) {
    for (;;) {
        int32_t mark = now_seconds();
        draw_status_line(session, StatusLineDraw::kUpdate);
        int idle_periods = 0;
        if (remote_mode(session) && !carrier_present(session))
            end_call_with_message(session, kCarrierMessage, EndPause::kNone, line_lost_reason());
        while (!local_key_waiting() && !caller_key_waiting(session)) {
            // A hang-up or a stop signal from the BBS ends the call at once,
            // not only at the next attempt.
            end_call_if_line_lost(session);
            int32_t now = now_seconds();
            if (seconds_between(mark, now) > 60) {
                draw_status_line(session, StatusLineDraw::kUpdate);
                mark = now;
                if (++idle_periods >= 3)
                    end_call_with_message(session, "Keyboard input time has expired!",
                                          EndPause::kOneSecond, CallEnd::kIdle);
                if (idle_periods == 2)
                    show_passing_notice(session, session.input.idle_warning, kIdleWarning);
            }
            if (time_left(session) < 1)
                end_call_with_message(session, "Sorry, your time has expired!",
                                      EndPause::kOneSecond, CallEnd::kTimeExpired);
            door_flush_output(session);
            wait_for_keys(session, kWaitSliceMs);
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
