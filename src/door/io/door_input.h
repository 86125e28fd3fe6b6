#pragma once
// Keys from the caller and the sysop, the time limit, the inactivity limit and
// the carrier watch, and the two-row status line at the foot of the local
// screen (never sent to the caller).

#include <cstdint>

#include "door/io/call_log.h"
#include "door/io/notice_line.h"

struct InputState {
    int32_t start_seconds = 0;             // seconds since midnight at door start-up
    int32_t remembered_cursor_shape = -1;  // -1 until first hidden
    int status_rows_drawn = 0;             // the status line's last layout: 1 or 2 rows
    PassingNotice idle_warning;            // on the notice line while the caller idles
};

struct Session;

bool door_key_waiting(Session& session);
// One character. Does not return when the call ends (carrier lost, time over,
// inactivity, F9): the program ends from inside.
int door_get_key(Session& session);
// One key from the local keyboard, or 0 after a sysop function key was carried out.
int read_local_key(Session& session);

int minutes_on(const Session& session);
int time_left(const Session& session);

// How the status line is drawn: over what its two rows show, or on rows
// cleared first (at start-up, and when its help is switched on or off).
enum class StatusLineDraw { kUpdate, kClearFirst };
void draw_status_line(Session& session, StatusLineDraw how);
void hide_cursor(Session& session);
void restore_cursor(Session& session);

// Waits for a key among `allowed` (keys are upper-cased before they are
// compared; others are read and ignored without echo) and returns it upper-cased.
int wait_for_key_in(Session& session, const char* allowed);
// Waits for any key and discards it.
void wait_for_any_key(Session& session);

// Sends what is gathered for the caller, brings the local terminal up to date
// and pauses (the door's millisecond wait); on a caller's line the pause ends
// early when the caller hangs up.
void door_delay(Session& session, int milliseconds);
// Sends what is gathered for the caller and brings the local terminal up to date.
void door_flush_output(Session& session);

// Whether the message at the end of a call stays a second on the caller's
// screen (time over, inactivity) or the call ends at once (carrier lost).
enum class EndPause { kNone, kOneSecond };
// Ends the call with a message on both sides (carrier, time, inactivity).
[[noreturn]] void end_call_with_message(Session& session, const char* message, EndPause pause,
                                        CallEnd reason);
// Ends the call with the carrier message when the caller has hung up or a stop
// signal has come, as a key wait does; returns otherwise.
void end_call_if_line_lost(Session& session);
