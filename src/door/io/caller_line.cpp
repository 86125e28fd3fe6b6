#include "door/io/caller_line.h"

#include "door/call/call_info.h"
#include "door/platform/platform.h"
#include "door/session.h"

namespace {
// Output is handed to a serial device in pieces of this size, so that an XOFF
// from the caller is noticed between them.
constexpr size_t kSendChunk = 1024;
// Gathered output beyond this is sent at once rather than held.
constexpr size_t kGatherLimit = 16384;
}  // namespace

bool remote_mode(const Session& session) {
    return session.line.connection != nullptr;
}

void serial_attach(Session& session, CallerLine* line) {
    session.line = SerialState{};
    session.line.connection = line;
}

void serial_close(Session& session) {
    CallerLine* line = session.line.connection;
    if (line == nullptr) return;
    serial_flush(session);
    line->close();
    session.line.connection = nullptr;
}

void serial_receive_bytes(Session& session, const uint8_t* bytes, size_t count) {
    SerialState& line = session.line;
    bool flow_control = session.settings.xon_xoff_flow_control;
    for (size_t i = 0; i < count; ++i) {
        uint8_t c = bytes[i];
        if (flow_control && c == kXoff) {
            line.xoff_received = true;
            continue;
        }
        if (flow_control && c == kXon) {
            line.xoff_received = false;
            continue;
        }
        line.xoff_received = false;  // any other byte also releases a pending XOFF
        line.receive_ring[line.tail] = c;
        line.tail = static_cast<uint16_t>((line.tail + 1) % kReceiveRingSize);
    }
}

void serial_poll_line(Session& session) {
    if (session.line.connection == nullptr || session.line.hung_up) return;
    uint8_t buffer[512];
    for (;;) {
        long n = session.line.connection->receive(buffer, sizeof buffer);
        if (n < 0) {
            session.line.hung_up = true;
            return;
        }
        serial_receive_bytes(session, buffer, static_cast<size_t>(n));
        if (static_cast<size_t>(n) < sizeof buffer) return;
    }
}

bool carrier_present(Session& session) {
    if (session.line.connection == nullptr) return false;
    serial_poll_line(session);
    return !session.line.hung_up && session.line.connection->carrier();
}

bool serial_data_waiting(Session& session) {
    serial_poll_line(session);
    return session.line.head != session.line.tail;
}

void serial_drop_received(Session& session) {
    SerialState& line = session.line;
    // The line reads nothing more once a read took all there was, until a
    // wait looks at it again: what came while the door was held up (the
    // sysop's shell) is still there, so it is looked at first and taken here.
    if (line.connection != nullptr && platform.waiter != nullptr)
        platform.waiter->wait_for_input(0, InputWaiter::WaitFor::kLineOnly);
    do {
        line.head = line.tail;
        serial_poll_line(session);
    } while (line.head != line.tail);
}

std::optional<uint8_t> serial_read_byte(Session& session) {
    SerialState& line = session.line;
    if (line.head == line.tail) return std::nullopt;
    uint8_t c = line.receive_ring[line.head];
    line.head = static_cast<uint16_t>((line.head + 1) % kReceiveRingSize);
    return c;
}

void serial_send_byte(Session& session, uint8_t c) {
    if (session.line.connection == nullptr) return;
    session.line.output.push_back(static_cast<char>(c));
    if (session.line.output.size() >= kGatherLimit) serial_flush(session);
}

void serial_send_string(Session& session, const std::string& text) {
    if (session.line.connection == nullptr) return;
    session.line.output += text;
    if (session.line.output.size() >= kGatherLimit) serial_flush(session);
}

void serial_flush(Session& session) {
    CallerLine* line = session.line.connection;
    SerialState& state = session.line;
    if (line == nullptr || state.output.empty()) return;
    const auto* data = reinterpret_cast<const uint8_t*>(state.output.data());
    size_t size = state.output.size();
    size_t sent = 0;
    while (sent < size) {
        if (session.settings.xon_xoff_flow_control) {
            serial_poll_line(session);
            // The caller asked us to hold: wait, with no time limit, until any
            // byte releases the XOFF or the carrier goes.
            while (state.xoff_received && carrier_present(session)) {
                if (platform.waiter == nullptr || platform.waiter->stop_requested() != 0) {
                    state.output.clear();
                    return;
                }
                platform.waiter->wait_for_input(1000, InputWaiter::WaitFor::kLineOnly);
                serial_poll_line(session);
            }
        }
        if (state.hung_up) break;
        size_t piece = size - sent;
        if (line->sends_in_pieces() && piece > kSendChunk) piece = kSendChunk;
        long n = line->send(data + sent, piece, kSendGiveUpMs);
        if (n < 0) {
            state.hung_up = true;
            break;
        }
        // A line that took nothing within the give-up time has had everything
        // before it waiting that long in its own buffer: the rest of what is
        // gathered is given up (byte by byte it would cost two minutes each),
        // and the next flush tries again.
        if (n == 0) break;
        sent += static_cast<size_t>(n);
    }
    state.output.clear();
}
