#pragma once
// The caller's line as the door sees it: a 1,024-byte receive ring filled from
// the line independently of the game's reads (XON and XOFF from the caller
// are obeyed and never stored), the carrier, and output that is gathered and
// sent whenever the door waits, pauses or ends: in one write on a socket or a
// pipe, in 1 KiB pieces on a serial device. A byte the line will not take
// within about 119 seconds is given up.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class CallerLine;

constexpr uint8_t kXon = 0x11;
constexpr uint8_t kXoff = 0x13;
// How long output may wait for the line to take a byte: 2,160 timer ticks.
constexpr int kSendGiveUpMs = 118681;

struct Session;

// A remote caller is on line: output also goes to the line, its bytes are keys,
// and its carrier is watched. True while the session has a caller's line.
bool remote_mode(const Session& session);

// Takes the line for the session; the ring starts empty.
void serial_attach(Session& session, CallerLine* line);
// Sends what is gathered and lets the line go, leaving the connection up.
void serial_close(Session& session);

void serial_send_byte(Session& session, uint8_t c);
void serial_send_string(Session& session, const std::string& text);
// Hands every gathered byte to the line (XOFF still holds it back).
void serial_flush(Session& session);

// The oldest received byte, or nothing when the ring is empty (every byte
// value is a byte a caller may send).
std::optional<uint8_t> serial_read_byte(Session& session);
bool serial_data_waiting(Session& session);
// Drops everything the caller has sent that the door has not read.
void serial_drop_received(Session& session);
bool carrier_present(Session& session);

// What arrives from the line goes through here into the ring, as the UART's
// receive interrupt did: XOFF sets xoff_received and stops, XON clears it and
// stops, any other byte clears it and is stored. No overflow guard: a ring
// overrun loses the unread bytes.
void serial_receive_bytes(Session& session, const uint8_t* bytes, size_t count);

// Moves whatever the line holds into the ring (never waits).
void serial_poll_line(Session& session);
