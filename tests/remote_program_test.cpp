// The real program with a remote caller on each kind of line: a pseudo-
// terminal standing for the modem (by path with --device, and as a descriptor
// handed over in DOOR32.SYS), a socket pair standing for the telnet
// connection, and pipes on standard input and output (--stdio). The caller's
// side is scripted: it answers or ignores the terminal queries, sends XON and
// XOFF and telnet commands, and hangs up.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "pty_support.h"
#include "remote_caller.h"
#include "test_support.h"

namespace {

// A line as the door writes it in ANSI mode, with grey on black in force.
std::string door_line(const std::string& text) {
    return text + kAnsiLineEnd;
}

const std::string kBanner = "\r" + door_line("!|*") + door_line("Tharnwold") +
                            door_line("Version 1.20 / 18 September 1993") +
                            door_line("--------------------------------");
const std::string kRipQuery = door_line("\x1b[!");
const std::string kAnsiQuery = "\x1b[6n\b \b\b \b\b \b\b \b";
const std::string kAnsiAnswer = "\x1b[12;1R";
const std::string kRipAnswer = "RIPSCRIP015400";

// The main menu screens of these tests, one line each (no line end: the file's
// only line). The ANSI one carries a 0xFF, which telnet doubles.
const std::string kAnsiMenu = "\x1b[1;33mANSI MAIN MENU \xff [I] [G] [V] [L]\x1b[0m";
const std::string kRipMenu = "!|RIP MAIN MENU";
// A RIPscrip screen's line as the door sends it to a RIPscrip terminal: with
// nothing but CR LF after it.
std::string rip_screen_line(const std::string& text) {
    return text + "\r\n";
}
const std::string kSaveFile(25500, '\x07');

enum class LineKind { kModemDevice, kModemDescriptor, kTelnet, kStdio };

// The descriptor number the BBS hands over in DOOR32.SYS.
constexpr int kHandedOver = 5;

class RemoteProgram : public ::testing::TestWithParam<LineKind> {
  protected:
    void SetUp() override {
        make_modem(pty);
        dir.write("TW01.ANS", kAnsiMenu);
        dir.write("TW01.RIP", kRipMenu);
        dir.write("GAMEDAT.MAP", kSaveFile);
    }

    // Starts the program with the caller on the line of this test. The
    // game's own bytes are compared here: no compact line, which COMPACT AUTO
    // would take on a modem line.
    void start_call(const std::string& settings = "COMPACT NO\r\n") {
        switch (GetParam()) {
            case LineKind::kModemDevice:
                write_door32_call(dir.path(), 0, 0, settings);
                door.start(dir.path(), {"door.cfg", "--device", pty.slave_name}, -1, -1);
                caller = std::make_unique<RemoteCaller>(pty.master, pty.master);
                pty.master = -1;
                break;
            case LineKind::kModemDescriptor:
                write_door32_call(dir.path(), 1, kHandedOver, settings);
                door.start(dir.path(), {"door.cfg"}, -1, -1, {{kHandedOver, pty.slave}});
                caller = std::make_unique<RemoteCaller>(pty.master, pty.master);
                pty.master = -1;
                break;
            case LineKind::kTelnet: {
                int pair[2];
                ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
                write_door32_call(dir.path(), 2, kHandedOver, settings);
                door.start(dir.path(), {"door.cfg"}, -1, -1, {{kHandedOver, pair[0]}});
                close(pair[0]);  // the connection is the program's now
                caller = std::make_unique<RemoteCaller>(pair[1], pair[1]);
                break;
            }
            case LineKind::kStdio:
                write_door32_call(dir.path(), 0, 0, settings);
                door.start(dir.path(), {"door.cfg", "--stdio"}, to_door.read_fd,
                           from_door.write_fd);
                to_door.close_read();
                from_door.close_write();
                caller = std::make_unique<RemoteCaller>(from_door.read_fd, to_door.write_fd);
                from_door.read_fd = -1;
                to_door.write_fd = -1;
                break;
        }
    }

    // The game's bytes as they travel on this line: on telnet (where this
    // caller never agrees to BINARY) a 0xFF doubled and a lone CR as CR NUL.
    std::string on_the_wire(const std::string& bytes) const {
        if (GetParam() != LineKind::kTelnet) return bytes;
        std::string wire;
        for (size_t i = 0; i < bytes.size(); ++i) {
            wire += bytes[i];
            if (bytes[i] == '\xff') wire += bytes[i];
            if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) wire += '\0';
        }
        return wire;
    }

    // What the door sends on opening the line: on telnet, its offers of ECHO,
    // SUPPRESS-GO-AHEAD and BINARY, and its request for the client's BINARY.
    std::string line_opening() const {
        return GetParam() == LineKind::kTelnet
                   ? std::string("\xff\xfb\x01\xff\xfb\x03\xff\xfb\0\xff\xfd\0", 12)
                   : "";
    }

    // The terminal answers the ANSI query and the UTF-8 test (as a code page
    // 437 terminal), and the main menu comes up.
    void answer_ansi_and_reach_the_menu() {
        ASSERT_TRUE(caller->expect(kAnsiQuery));
        caller->send(kAnsiAnswer);
        answer_the_utf8_test();
        ASSERT_TRUE(caller->expect(on_the_wire(door_line(kAnsiMenu))));
    }
    void answer_the_utf8_test() {
        ASSERT_TRUE(caller->expect(on_the_wire(kUtf8Test)));
        caller->send(kCp437TestAnswer);
    }

    // The same, whatever bytes the menu comes in.
    void answer_ansi_and_reach_the_menu_in_any_form() {
        ASSERT_TRUE(caller->expect(kAnsiQuery));
        caller->send(kAnsiAnswer);
        ASSERT_TRUE(caller->expect("MAIN MENU"));
    }

    void expect_exit_code_zero() {
        EXPECT_EQ(door.wait_for_exit(), 0) << "standard error: " << door.standard_error();
    }

    TempDir dir;
    PseudoTerminal pty;
    Pipe to_door;
    Pipe from_door;
    ChildDoor door;
    std::unique_ptr<RemoteCaller> caller;
};

TEST_P(RemoteProgram, AnAnsiTerminalGetsExactlyTheGamesBytes) {
    start_call();
    ASSERT_TRUE(caller->expect(on_the_wire(kBanner) + kRipQuery));
    answer_ansi_and_reach_the_menu();
    caller->send("L");
    ASSERT_TRUE(caller->expect("\x1b[0;37;40m"));  // the door's last colour reset
    expect_exit_code_zero();
    EXPECT_TRUE(bytes_equal(line_opening() + on_the_wire(kBanner) + kRipQuery + kAnsiQuery +
                                on_the_wire(kUtf8Test + kUtf8TestRubOut) +
                                on_the_wire(door_line(kAnsiMenu)) + "\x1b[0;37;40m",
                            caller->received));
    EXPECT_EQ(dir.read("GAMEDAT.MAP"), kSaveFile);
    // The call log on standard error, where the BBS keeps it.
    EXPECT_NE(door.standard_error().find(": start: \""), std::string::npos)
        << door.standard_error();
    EXPECT_NE(door.standard_error().find(": end: the caller left, 0 minutes, no turn played\n"),
              std::string::npos)
        << door.standard_error();
}

// With the default COMPACT AUTO the modem lines take the compact line and the
// socket and standard output, whose DOOR32.SYS gives no rate, do not.
TEST_P(RemoteProgram, CompactAutoTakesTheCompactLineOnAModem) {
    start_call("");
    answer_ansi_and_reach_the_menu_in_any_form();
    caller->send("L");
    expect_exit_code_zero();
    bool modem = GetParam() == LineKind::kModemDevice || GetParam() == LineKind::kModemDescriptor;
    EXPECT_EQ(door.standard_error().find(", compact") != std::string::npos, modem)
        << door.standard_error();
}

TEST_P(RemoteProgram, ARipTerminalIsDetectedByItsCapitalR) {
    start_call();
    ASSERT_TRUE(caller->expect(kRipQuery));
    caller->send(kRipAnswer);
    ASSERT_TRUE(caller->expect(kAnsiQuery));
    caller->send(kAnsiAnswer);
    ASSERT_TRUE(caller->expect(rip_screen_line(kRipMenu)));
    caller->send("L");
    ASSERT_TRUE(caller->expect(door_line("!|*")));
    expect_exit_code_zero();
}

TEST_P(RemoteProgram, ALowerCaseRipAnswerDoesNotCount) {
    start_call();
    ASSERT_TRUE(caller->expect(kRipQuery));
    caller->send("ripscrip015400");
    answer_ansi_and_reach_the_menu();
    caller->send("l");
    expect_exit_code_zero();
}

TEST_P(RemoteProgram, ATerminalThatAnswersNothingIsOfferedTheForcedModes) {
    start_call();
    ASSERT_TRUE(caller->expect(kRipQuery));
    ASSERT_TRUE(caller->expect(kAnsiQuery));
    ASSERT_TRUE(caller->expect("Do you want to force RIP sequences? [Y/N]\r\n"));
    caller->send("N");
    ASSERT_TRUE(caller->expect("Do you want to force ANSI sequences? [Y/N]\r\n"));
    caller->send("N");
    expect_exit_code_zero();
}

TEST_P(RemoteProgram, XoffHoldsTheOutputAndNeitherIsAKey) {
    start_call();
    ASSERT_TRUE(caller->expect(kRipQuery + kAnsiQuery));
    // An XOFF inside the answer is released by the answer's next byte; the one
    // right after the answer holds the UTF-8 test, sent at the end of the
    // terminal test's three seconds, until XON.
    caller->send(
        "\x1b[\x13"
        "12;1R\x13");
    EXPECT_TRUE(caller->nothing_arrives_within(3500))
        << "sent while held: \"" << visible(caller->unmatched()) << "\"";
    caller->send("\x11");  // XON
    answer_the_utf8_test();
    ASSERT_TRUE(caller->expect(on_the_wire(door_line(kAnsiMenu))));
    caller->send("\x13\x11L");
    expect_exit_code_zero();
}

TEST_P(RemoteProgram, AHangUpAtTheMainMenuEndsTheDoorWithoutSaving) {
    start_call();
    ASSERT_TRUE(caller->expect(kRipQuery));
    answer_ansi_and_reach_the_menu();
    caller->hang_up();
    expect_exit_code_zero();
    EXPECT_EQ(dir.read("GAMEDAT.MAP"), kSaveFile);
}

TEST_P(RemoteProgram, AHangUpInTheMiddleOfATurnSavesNothingAndCountsNothing) {
    std::filesystem::remove(dir.path() + "/GAMEDAT.MAP");  // the program makes a world
    start_call();
    ASSERT_TRUE(caller->expect(kRipQuery));
    answer_ansi_and_reach_the_menu();
    const std::string world = dir.read("GAMEDAT.MAP");
    ASSERT_EQ(world.size(), 25500u);
    caller->send("G");
    ASSERT_TRUE(caller->expect("\x1b[2J"));  // the turn has begun: its screen is cleared
    caller->hang_up();
    expect_exit_code_zero();
    EXPECT_EQ(dir.read("GAMEDAT.MAP"), world) << "the turn was saved";
    // No news of it, and the turn in the record, for its player to be told.
    EXPECT_FALSE(dir.exists("EVENTS.DAT"));
    EXPECT_NE(dir.read("GAMEDAT.TRN").find("\nplaying "), std::string::npos);
}

std::string line_kind_name(const ::testing::TestParamInfo<LineKind>& info) {
    switch (info.param) {
        case LineKind::kModemDevice:
            return "ModemDevice";
        case LineKind::kModemDescriptor:
            return "ModemDescriptor";
        case LineKind::kTelnet:
            return "Telnet";
        case LineKind::kStdio:
            return "Stdio";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Lines, RemoteProgram,
                         ::testing::Values(LineKind::kModemDevice, LineKind::kModemDescriptor,
                                           LineKind::kTelnet, LineKind::kStdio),
                         line_kind_name);

// Telnet on the socket: the client's commands are answered and never keys.
class RemoteTelnetProgram : public RemoteProgram {};

TEST_P(RemoteTelnetProgram, NegotiationInTheRipAnswerIsAnsweredAndNotAKey) {
    start_call();
    ASSERT_TRUE(caller->expect(kRipQuery + kAnsiQuery));
    caller->send(
        "\xff\xfd\x01"              // DO ECHO: the answer to the door's offer
        "\xff\xfb\x03"              // WILL SUPPRESS-GO-AHEAD
        "\xff\xfd\x18"              // DO TERMINAL-TYPE
        "\xff\xfa\x18\x01\xff\xf0"  // a subnegotiation
        "RIP\xff\xf1SCRIP015400");  // a NOP inside the answer
    ASSERT_TRUE(caller->expect("\xff\xfd\x03\xff\xfc\x18"));
    caller->send(kAnsiAnswer);
    ASSERT_TRUE(caller->expect(rip_screen_line(kRipMenu)));
    caller->send("\xff\xfd\x01L");  // already agreed: not answered again
    ASSERT_TRUE(caller->expect(door_line("!|*")));
    expect_exit_code_zero();
    EXPECT_EQ(caller->received.find("\xff\xfb\x01", caller->mark), std::string::npos);
}

// IAC IAC is a 0xFF of the caller's, which answers nothing: the RIPscrip
// answer after it still counts.
TEST_P(RemoteTelnetProgram, IacIacBeforeTheRipAnswerIsAKeyThatAnswersNothing) {
    start_call();
    ASSERT_TRUE(caller->expect(kRipQuery));
    caller->send("\xff\xff" + kRipAnswer);
    ASSERT_TRUE(caller->expect(kAnsiQuery));
    caller->send(kAnsiAnswer);
    ASSERT_TRUE(caller->expect(rip_screen_line(kRipMenu)));
    caller->send("L");
    expect_exit_code_zero();
}

INSTANTIATE_TEST_SUITE_P(Lines, RemoteTelnetProgram, ::testing::Values(LineKind::kTelnet),
                         line_kind_name);

// Lines that cannot be used end the door at start-up with the reason.
TEST(RemoteProgramStartup, ALineThatCannotBeOpenedIsAStartupError) {
    struct StartupCase {
        std::vector<std::string> arguments;
        int comm_type;
        std::string message;
    };
    const StartupCase cases[] = {
        {{"door.cfg", "--device", "/nonexistent/modem"},
         0,
         "ERROR: Unable to open serial port /nonexistent/modem: No such file or directory"},
        {{"door.cfg"}, 2, "ERROR: Unable to use socket handle 9: Bad file descriptor"},
        {{"door.cfg"}, 1, "ERROR: Unable to use serial port handle 9: Bad file descriptor"},
    };
    for (const StartupCase& c : cases) {
        TempDir dir;
        write_door32_call(dir.path(), c.comm_type, 9);
        ChildDoor door;
        door.start(dir.path(), c.arguments, -1, -1);
        EXPECT_EQ(door.wait_for_exit(), 0);
        EXPECT_NE(door.standard_error().find(c.message), std::string::npos)
            << "standard error: " << door.standard_error();
    }
}

}  // namespace
