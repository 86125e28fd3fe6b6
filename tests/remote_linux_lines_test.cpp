// The Linux caller's lines on their own: a pseudo-terminal standing for the
// modem, a socket pair standing for the telnet connection, and the errors of
// lines that cannot be used.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <utility>

#include "door/platform/linux_serial_line.h"
#include "door/platform/linux_socket_line.h"
#include "pty_support.h"
#include "remote_caller.h"
#include "test_support.h"

namespace {

// Whatever the line has for the door within a bounded wait.
std::string receive_within(CallerLine& line, int fd, size_t wanted) {
    std::string got;
    // At most 100 polls of 100 ms, so about ten seconds when nothing comes. The result can be
    // longer than wanted, since one receive may bring up to 512 bytes, and a comparison then shows
    // the extra ones.
    for (int tries = 0; tries < 100 && got.size() < wanted; ++tries) {
        // As the door's waiter does: the line is told what the poll found.
        struct pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 100) >= 0) line.looked(p.revents != 0);
        uint8_t buffer[512];
        long n = line.receive(buffer, sizeof buffer);
        // A negative count ends the wait at once; what came before it is still returned.
        if (n < 0) break;
        got.append(reinterpret_cast<char*>(buffer), static_cast<size_t>(n));
    }
    return got;
}

void send_all(CallerLine& line, const std::string& bytes) {
    // One call must take the whole string: a short count fails the test, and the rest is not sent
    // again.
    ASSERT_EQ(line.send(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 1000),
              static_cast<long>(bytes.size()));
}

TEST(RemoteLinuxLines, LinesThatCannotBeUsedSayWhy) {
    std::string error;
    EXPECT_EQ(open_serial_device("/nonexistent/ttyS1", 2400, error), nullptr);
    EXPECT_EQ(error, "Unable to open serial port /nonexistent/ttyS1: No such file or directory");
    // /dev/null does open, so this covers the later failure, when terminal settings are asked of
    // something that is not a terminal.
    EXPECT_EQ(open_serial_device("/dev/null", 2400, error), nullptr);
    EXPECT_EQ(error, "Unable to open serial port /dev/null: Inappropriate ioctl for device");

    Pipe pipe;
    EXPECT_EQ(open_serial_descriptor(pipe.read_fd, 0, error), nullptr);
    EXPECT_EQ(error, "Unable to use serial port handle " + std::to_string(pipe.read_fd) +
                         ": Inappropriate ioctl for device");
    EXPECT_EQ(open_socket_line(pipe.read_fd, true, error), nullptr);
    EXPECT_EQ(error, "Unable to use socket handle " + std::to_string(pipe.read_fd) +
                         ": Socket operation on non-socket");
    // close_write sets the member to -1, so the number is kept for the call and the message.
    int closed = pipe.write_fd;
    pipe.close_write();
    EXPECT_EQ(open_socket_line(closed, true, error), nullptr);
    EXPECT_EQ(error,
              "Unable to use socket handle " + std::to_string(closed) + ": Bad file descriptor");
}

TEST(RemoteLinuxLines, RatesGoToTheNearestStandardRate) {
    // 14400 lies 4800 from both 9600 and 19200, and 28800 lies 9600 from both 19200 and 38400: a
    // tie goes to the higher rate. Requests beyond either end get the end rate, 50 or 921600.
    const std::pair<int32_t, int32_t> cases[] = {
        {300, 300},     {2400, 2400},     {14400, 19200}, {28800, 38400},       {33600, 38400},
        {56000, 57600}, {115200, 115200}, {1, 50},        {2000000000, 921600},
    };
    for (auto [asked, given] : cases) EXPECT_EQ(nearest_line_rate(asked), given) << asked;
}

TEST(RemoteLinuxLines, APseudoTerminalServesAsTheModem) {
    PseudoTerminal pty;
    make_modem(pty);
    ASSERT_GE(pty.slave, 0);
    // The BBS left the device in its usual line-editing state.
    struct termios cooked {};
    ASSERT_EQ(tcgetattr(pty.slave, &cooked), 0);
    // make_modem left the pair raw, so these flags are set again; otherwise the checks on them
    // below would pass even if opening the device changed nothing.
    cooked.c_lflag |= ICANON | ECHO;
    cooked.c_cflag |= HUPCL;
    tcsetattr(pty.slave, TCSANOW, &cooked);

    std::string error;
    std::unique_ptr<CallerLine> line = open_serial_device(pty.slave_name, 9600, error);
    ASSERT_NE(line, nullptr) << error;

    struct termios open_settings {};
    ASSERT_EQ(tcgetattr(pty.slave, &open_settings), 0);
    EXPECT_EQ(open_settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(open_settings.c_cflag & (PARENB | CSTOPB | HUPCL), 0u);
    EXPECT_EQ(open_settings.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(open_settings.c_iflag & (IXON | ICRNL), 0u);
    EXPECT_EQ(open_settings.c_oflag & OPOST, 0u);
    EXPECT_EQ(cfgetospeed(&open_settings), static_cast<speed_t>(B9600));
    EXPECT_TRUE(line->carrier());

    // Every byte passes as it is, both ways.
    std::string keys(
        "\r\n\0\xff\x13\x11"
        "6",
        7);
    // ICRNL would turn the CR into LF, and IXON would swallow the 0x13 and 0x11. The string is
    // given its length of 7 because it holds a NUL, and the 6 stands in a literal of its own
    // because \x11 would otherwise take it as another hex digit.
    ASSERT_EQ(write(pty.master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    EXPECT_TRUE(bytes_equal(keys, receive_within(*line, line->wait_descriptor(), keys.size())));
    std::string screen("\x1b[2J\n\r\xff\0", 8);
    send_all(*line, screen);
    // The caller closes its descriptor when it goes, so it gets a duplicate and pty.master stays
    // valid. With -1 for writing it only reads.
    RemoteCaller modem(dup(pty.master), -1);
    EXPECT_TRUE(modem.expect(screen));

    // Letting the line go puts the BBS's settings back, but never the hang-up on close.
    line->close();
    struct termios closed_settings {};
    ASSERT_EQ(tcgetattr(pty.slave, &closed_settings), 0);
    EXPECT_NE(closed_settings.c_lflag & ICANON, 0u);
    EXPECT_EQ(closed_settings.c_cflag & HUPCL, 0u);
}

TEST(RemoteLinuxLines, APseudoTerminalWithoutItsCallerHasNoCarrier) {
    PseudoTerminal pty;
    make_modem(pty);
    std::string error;
    std::unique_ptr<CallerLine> line = open_serial_device(pty.slave_name, 0, error);
    ASSERT_NE(line, nullptr) << error;
    close(pty.master);
    pty.master = -1;
    uint8_t buffer[16];
    // The loss is reported as -1, not as 0 bytes, which receive_within takes to mean nothing yet.
    EXPECT_EQ(line->receive(buffer, sizeof buffer), -1);
    EXPECT_FALSE(line->carrier());
    EXPECT_EQ(line->wait_descriptor(), -1) << "a hung-up line must not wake the waiter";
}

TEST(RemoteLinuxLines, ATelnetSocketAnswersNegotiationAndDoublesFF) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    RemoteCaller client(pair[1], pair[1]);
    std::string error;
    std::unique_ptr<CallerLine> line = open_socket_line(pair[0], true, error);
    ASSERT_NE(line, nullptr) << error;
    EXPECT_EQ(line->label(), "TELNET");

    // The door's offers come first; DO ECHO answers one, DO TERMINAL-TYPE is refused.
    EXPECT_TRUE(client.expect("\xff\xfb\x01\xff\xfb\x03"));
    client.send(
        "\xff\xfd\x01\xff\xfd\x18"
        "R\xff\xff\r\n");
    // The two three-byte commands are taken out, the doubled 0xFF becomes one and the LF after the
    // CR is dropped, so eleven bytes sent leave three.
    EXPECT_TRUE(bytes_equal("R\xff\r", receive_within(*line, pair[0], 3)));
    // This is WONT for option 0x18. The search starts after the offers matched above and passes
    // over whatever else the door sent in between.
    EXPECT_TRUE(client.expect("\xff\xfc\x18"));
    send_all(*line,
             "\xff"
             "A");
    EXPECT_TRUE(
        client.expect("\xff\xff"
                      "A"));

    client.hang_up();
    EXPECT_EQ(receive_within(*line, pair[0], 1), "");
    EXPECT_FALSE(line->carrier());
    line->close();
    EXPECT_NE(fcntl(pair[0], F_GETFD), -1) << "the BBS's descriptor stays open";
    close(pair[0]);
}

TEST(RemoteLinuxLines, ARawSocketCarriesPlainBytes) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    RemoteCaller client(pair[1], pair[1]);
    std::string error;
    std::unique_ptr<CallerLine> line = open_socket_line(pair[0], false, error);
    ASSERT_NE(line, nullptr) << error;
    client.send("\xff\xfd\x01\r\n");
    // The first three bytes are DO ECHO, which the telnet line takes out, and telnet would also
    // drop the LF; here all five arrive.
    EXPECT_TRUE(bytes_equal("\xff\xfd\x01\r\n", receive_within(*line, pair[0], 5)));
    send_all(*line, "\xff");
    EXPECT_TRUE(client.expect("\xff"));
    EXPECT_TRUE(client.nothing_arrives_within(100)) << "no negotiation answered";
    // The line goes first because it works on the descriptor, which the test then closes itself.
    line.reset();
    close(pair[0]);
}

}  // namespace
