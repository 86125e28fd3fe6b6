#pragma once
// Keys from the caller and the sysop, the time limit, the inactivity limit and
// the carrier watch. A wait may run the sysop's keys, the hook the start-up
// puts in the session (door/sysop/sysop_keys.h).

#include <cstdint>

#include "door/call/program_end.h"
#include "door/platform/file_lock.h"
#include "terminal/caller_keys.h"

struct Session;

bool door_key_waiting(Session& session);
// A key from the caller is waiting (never waits): what the line holds is
// decoded into keys first.
bool caller_key_waiting(Session& session);
// The caller's next key (caller_key_waiting must be true).
CallerKey read_caller_key(Session& session);
// Drops every key the caller has typed that the game has not read: in the
// receive ring, on the line, decoded or half-way through a sequence.
void drop_caller_keys(Session& session);
// Waits until a key may be waiting, a signal came or `timeout_ms` passed:
// less while a key's sequence from the caller waits for its pause, and not at
// all while the receive ring holds bytes.
void wait_for_keys(Session& session, int64_t timeout_ms);
// One character. Does not return when the call ends (carrier lost, time over,
// inactivity, F9): the program ends from inside.
int door_get_key(Session& session);
// One key from the local keyboard, or 0 after a special key, which goes to the
// session's sysop keys.
int read_local_key(Session& session);

// The key with a..z in capitals, as the game compares keys; every other key
// as it is.
int upper_key(int key);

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
// A node's wait for a lock (the game's, held by another node), by the door's
// clock. What is gathered for the caller is sent first, and the caller's line
// is watched meanwhile: a caller who hangs up, or a stop from the BBS, ends
// the call at once. Keys that arrive go to the receive ring.
class CallerLineWaiting : public FileLock::Waiting {
  public:
    explicit CallerLineWaiting(Session& session) : session_(session) {}
    int64_t milliseconds() override;
    void pass(int descriptor, int timeout_ms) override;

  private:
    Session& session_;
};

// Whether the message at the end of a call stays a second on the caller's
// screen (time over, inactivity) or the call ends at once (carrier lost).
enum class EndPause { kNone, kOneSecond };
// Ends the call with a message on both sides (carrier, time, inactivity).
[[noreturn]] void end_call_with_message(Session& session, const char* message, EndPause pause,
                                        CallEnd reason);
// Ends the call with the carrier message when the caller has hung up or a stop
// signal has come, as a key wait does; returns otherwise.
void end_call_if_line_lost(Session& session);
