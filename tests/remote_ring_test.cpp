// The caller's line as the door sees it, on the fake platform: the receive
// ring with XON/XOFF, and output gathered and flushed at the door's waits.

#include <gtest/gtest.h>

#include <string>

#include "door/call/call_info.h"
#include "door/door_startup.h"
#include "door/io/caller_line.h"
#include "door/io/door_input.h"
#include "door/io/door_output.h"
#include "door/io/terminal_detection.h"
#include "door/session.h"
#include "test_support.h"

namespace {

// Drives the caller's line through a fake platform whose clock and line the tests script. Received
// bytes go in through serial_receive_bytes or as answers timed on the fake line, and come back one
// at a time from serial_read_byte. Output takes the other way: door_write only gathers it in
// session.line.output, and a flush, a delay, a key wait, terminal detection or shutdown sends it,
// so a test can compare what is gathered with fake.line.sent. SetUp attaches the session to the
// fake line before a test reads or writes.
class RemoteRing : public ::testing::Test {
  protected:
    void SetUp() override {
        fake.install();
        serial_attach(session, &fake.line);
        session.input.start_seconds = platform.clock->seconds_since_midnight();
    }

    // What the ring holds, oldest first (the ring is emptied).
    std::string take_ring() {
        std::string stored;
        // Equal head and tail mean an empty ring, so the optional dereferenced below holds a byte.
        while (session.line.head != session.line.tail)
            stored += static_cast<char>(*serial_read_byte(session));
        return stored;
    }

    // Declared before the session, so it is destroyed after it: the session is handed a pointer to
    // the line in here.
    FakePlatform fake{FakePlatform::Options{true, false, true}};
    Session session;
};

TEST_F(RemoteRing, XonAndXoffAreObeyedAndNeverStored) {
    struct RingCase {
        std::string received;
        bool flow_control;
        std::string stored;
        bool xoff_after;
    };
    const RingCase cases[] = {
        {"A\x13"
         "B",
         true, "AB", false},  // B releases the XOFF
        {"A\x13", true, "A", true},
        {"\x13\x11", true, "", false},
        {"\x11\x13\x13", true, "", true},
        {"\x13\x13x\x11y", true, "xy", false},
        {"\x13\x11", false, "\x13\x11", false},  // without flow control they are keys
    };
    for (const RingCase& c : cases) {
        // Starts each case with an empty ring and no XOFF in force; otherwise the XOFF left by
        // "A\x13" would carry into the next case.
        session.line = SerialState{};
        session.settings.xon_xoff_flow_control = c.flow_control;
        serial_receive_bytes(session, reinterpret_cast<const uint8_t*>(c.received.data()),
                             c.received.size());
        EXPECT_EQ(session.line.xoff_received, c.xoff_after) << visible(c.received);
        EXPECT_TRUE(bytes_equal(c.stored, take_ring())) << visible(c.received);
    }
}

TEST_F(RemoteRing, AnEmptyRingAnswersNothingAndAByteOf255IsAByte) {
    EXPECT_EQ(serial_read_byte(session), std::nullopt);
    const uint8_t received[] = {255};
    serial_receive_bytes(session, received, 1);
    EXPECT_EQ(serial_read_byte(session), std::optional<uint8_t>(255));
    EXPECT_EQ(serial_read_byte(session), std::nullopt);
}

TEST_F(RemoteRing, XoffHoldsOutputUntilXonEvenInTheMiddleOfAScreen) {
    // The caller's terminal sends XOFF once it has the first piece of a screen,
    // and XON five seconds later.
    fake.line.serial_device = true;
    // These 3010 bytes exceed one 1 KiB piece, so the XOFF arrives while part of the screen is
    // still unsent.
    std::string screen = "<top>" + std::string(3000, 'x') + "<end>";
    fake.line.answer_after("<top>", "\x13");
    fake.line.send_at(5000, "\x11");
    door_write(session, screen);
    door_flush_output(session);
    EXPECT_TRUE(bytes_equal(screen, fake.line.sent));
    EXPECT_GE(fake.clock.now_ms, 5000);
    EXPECT_EQ(take_ring(), "");
}

TEST_F(RemoteRing, AHangUpEndsTheWaitForXon) {
    // XOFF is in force before anything is written, and no XON follows. Only the loss of carrier at
    // 3000 ms can let the flush return, with "held" unsent.
    fake.line.send_now("\x13");
    fake.line.hang_up_at(3000);
    door_write(session, "held");
    door_flush_output(session);
    EXPECT_EQ(fake.line.sent, "");
    EXPECT_FALSE(carrier_present(session));
}

TEST_F(RemoteRing, ATurnScreenLeavesInOneWriteWhenTheDoorWaits) {
    for (bool serial_device : {false, true}) {
        SetUp();
        fake.line.serial_device = serial_device;
        // Counted from here, since the second pass must not include what the first one sent.
        size_t calls_before = fake.line.send_calls;
        size_t sent_before = fake.line.sent.size();
        for (int row = 1; row <= 23; ++row) {
            door_gotoxy(session, 1, row);
            door_set_color(session, row % 16, 1);
            door_write(session, std::string(78, static_cast<char>('A' + row)));
        }
        door_write(session, "Your orders? ");
        EXPECT_EQ(fake.line.send_calls, calls_before) << "nothing leaves before the door waits";
        size_t gathered = session.line.output.size();
        // The key arrives only after the prompt has gone out, so door_get_key has to flush before
        // it waits. The rows and prompt hold at least 23 * 78 + 13 = 1807 bytes, hence two or more
        // pieces on a modem line; the division below rounds up.
        fake.line.answer_after("Your orders? ", "6");
        EXPECT_EQ(door_get_key(session), '6');
        EXPECT_EQ(fake.line.sent.size() - sent_before, gathered);
        // A modem line takes it in 1 KiB pieces, so that XOFF is obeyed between them.
        EXPECT_EQ(fake.line.send_calls - calls_before,
                  serial_device ? (gathered + 1023) / 1024 : 1u);
    }
}

TEST_F(RemoteRing, EveryWaitPauseAndEndSendsWhatIsGathered) {
    door_write(session, "pause");
    door_delay(session, 10);
    EXPECT_EQ(fake.line.sent, "pause");

    door_write(session, "query");
    fake.line.answer_after("query", "\x1b[1;1R");
    EXPECT_TRUE(detect_ansi(session));

    door_write(session, "bye");
    door_shutdown(session);
    // After the query come four backspace-space-backspace groups, one for each byte of ESC [ 6 n.
    EXPECT_TRUE(
        bytes_equal("pausequery\x1b[6n\b \b\b \b\b \b\b \bbye\x1b[0;37;40m", fake.line.sent));
    EXPECT_TRUE(fake.line.closed);
}

TEST_F(RemoteRing, AStalledLineCostsOneGiveUpPerFlushNotOnePerByte) {
    fake.line.accepting = false;
    door_write(session, std::string(3000, 'x'));
    door_flush_output(session);
    // The 3000 bytes cost a single time-out, and the flush then drops them, so "again" later goes
    // out alone.
    EXPECT_EQ(fake.clock.now_ms, kSendGiveUpMs);
    EXPECT_EQ(session.line.output, "");

    fake.line.accepting = true;
    door_write(session, "again");
    door_flush_output(session);
    EXPECT_EQ(fake.line.sent, "again");
}

}  // namespace
