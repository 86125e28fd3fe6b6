#include "door/serial_port.h"

#include "door/call_info.h"
#include "door/platform/platform.h"
#include "door/session.h"

SerialState& serial = door_session().line;

namespace {
// Output is handed to a serial device in pieces of this size, so that an XOFF
// from the caller is noticed between them.
constexpr size_t kSendChunk = 1024;
// Gathered output beyond this is sent at once rather than held.
constexpr size_t kGatherLimit = 16384;
}  // namespace

void reset_serial() {
    serial = SerialState{};
}

void serial_attach(CallerLine* line) {
    reset_serial();
    platform.line = line;
}

void serial_close() {
    if (platform.line == nullptr) return;
    serial_flush();
    platform.line->close();
    platform.line = nullptr;
}

void serial_receive_bytes(const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        uint8_t c = bytes[i];
        if (door_settings.xon_xoff_flow_control && c == kXoff) {
            serial.xoff_received = true;
            continue;
        }
        if (door_settings.xon_xoff_flow_control && c == kXon) {
            serial.xoff_received = false;
            continue;
        }
        serial.xoff_received = false;  // any other byte also releases a pending XOFF
        serial.receive_ring[serial.tail] = c;
        serial.tail = static_cast<uint16_t>((serial.tail + 1) % kReceiveRingSize);
    }
}

void serial_poll_line() {
    if (platform.line == nullptr || serial.hung_up) return;
    uint8_t buffer[512];
    for (;;) {
        long n = platform.line->receive(buffer, sizeof buffer);
        if (n < 0) {
            serial.hung_up = true;
            return;
        }
        serial_receive_bytes(buffer, static_cast<size_t>(n));
        if (static_cast<size_t>(n) < sizeof buffer) return;
    }
}

bool carrier_present() {
    if (platform.line == nullptr) return false;
    serial_poll_line();
    return !serial.hung_up && platform.line->carrier();
}

bool serial_data_waiting() {
    serial_poll_line();
    return serial.head != serial.tail;
}

int serial_read_byte() {
    if (serial.head == serial.tail) return 255;
    uint8_t c = serial.receive_ring[serial.head];
    serial.head = static_cast<uint16_t>((serial.head + 1) % kReceiveRingSize);
    return c;
}

void serial_send_byte(uint8_t c) {
    if (platform.line == nullptr) return;
    serial.output.push_back(static_cast<char>(c));
    if (serial.output.size() >= kGatherLimit) serial_flush();
}

void serial_send_string(const std::string& text) {
    if (platform.line == nullptr) return;
    serial.output += text;
    if (serial.output.size() >= kGatherLimit) serial_flush();
}

void serial_flush() {
    CallerLine* line = platform.line;
    if (line == nullptr || serial.output.empty()) return;
    const auto* data = reinterpret_cast<const uint8_t*>(serial.output.data());
    size_t size = serial.output.size();
    size_t sent = 0;
    while (sent < size) {
        if (door_settings.xon_xoff_flow_control) {
            serial_poll_line();
            // The caller asked us to hold: wait, with no time limit, until any
            // byte releases the XOFF or the carrier goes.
            while (serial.xoff_received && carrier_present()) {
                if (platform.waiter == nullptr || platform.waiter->stop_requested() != 0) {
                    serial.output.clear();
                    return;
                }
                platform.waiter->wait_for_input(1000, InputWaiter::WaitFor::kLineOnly);
                serial_poll_line();
            }
        }
        if (serial.hung_up) break;
        size_t piece = size - sent;
        if (line->sends_in_pieces() && piece > kSendChunk) piece = kSendChunk;
        long n = line->send(data + sent, piece, kSendGiveUpMs);
        if (n < 0) {
            serial.hung_up = true;
            break;
        }
        // A line that took nothing within the give-up time has had everything
        // before it waiting that long in its own buffer: the rest of what is
        // gathered is given up (byte by byte it would cost two minutes each),
        // and the next flush tries again.
        if (n == 0) break;
        sent += static_cast<size_t>(n);
    }
    serial.output.clear();
}
