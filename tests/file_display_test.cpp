// Prepared files sent to the caller with the pause prompt, and the terminal
// tests for ANSI and RIPscrip.

#include <gtest/gtest.h>

#include "door/call_info.h"
#include "door/door_input.h"
#include "door/file_display.h"
#include "door/platform/platform.h"
#include "door/program_end.h"
#include "door/serial_port.h"
#include "main/main_line.h"
#include "test_support.h"

namespace {

const std::string kLineEnd = "\x1b[0;37;40m\r\n\x1b[0;37;40m";
const std::string kPrompt = "\x1b[0;1;37;40m<S>top, <N>onstop, <ENTER> to continue\x1b[0;37;40m";

std::string erase_prompt() {
    std::string bytes;
    for (int i = 0; i < 38; ++i) bytes += "\b \b";
    return bytes;
}

std::string numbered_lines(int from, int to) {
    std::string bytes;
    for (int i = from; i <= to; ++i) bytes += "line " + std::to_string(i) + "\r\n";
    return bytes;
}

std::string shown_lines(int from, int to) {
    std::string bytes;
    for (int i = from; i <= to; ++i) bytes += "line " + std::to_string(i) + kLineEnd;
    return bytes;
}

class FileDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_everything();
        fake.install();
        platform.screen.set_window(1, 1, 80, 23);
        door_input.start_seconds = platform.clock->seconds_since_midnight();
        call_info.baud_rate = 2400;
        serial_attach(&fake.line);
    }
    std::string sent() {
        serial_flush();
        return fake.line.sent;
    }

    TempDir dir;
    FakePlatform fake{FakePlatform::Options{true, false, true}};
};

TEST_F(FileDisplay, PausesEveryTwentyFourLines) {
    dir.write("SIXTY.TXT", numbered_lines(1, 60));
    fake.line.answer_after("continue", "\r");
    fake.line.answer_after("continue", "\r");
    door_show_file("SIXTY.TXT", true);
    std::string expected = shown_lines(1, 24) + kPrompt + erase_prompt() + shown_lines(25, 48) +
                           kPrompt + erase_prompt() + shown_lines(49, 60);
    EXPECT_TRUE(bytes_equal(expected, sent()));
}

TEST_F(FileDisplay, NonstopAndStopAnswers) {
    dir.write("SIXTY.TXT", numbered_lines(1, 60));
    fake.line.answer_after("continue", "xn");  // other keys are ignored; lower case works
    door_show_file("SIXTY.TXT", true);
    EXPECT_TRUE(
        bytes_equal(shown_lines(1, 24) + kPrompt + erase_prompt() + shown_lines(25, 60), sent()));

    size_t before = sent().size();
    fake.line.answer_after("continue", "s");
    door_show_file("SIXTY.TXT", true);
    EXPECT_TRUE(bytes_equal(shown_lines(1, 24) + kPrompt, sent().substr(before)));
}

TEST_F(FileDisplay, LineRules) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"A.TXT", "one\r\ntwo", "one" + kLineEnd + "two" + kLineEnd},
        {"B.TXT", "one\r\n", "one" + kLineEnd},
        {"C.TXT", "", kLineEnd},  // an empty file still sends one empty line
        {"D.TXT", std::string("top\r\nhalf\x1a more\r\n", 17),
         "top" + kLineEnd + "half" + kLineEnd},
        {"E.TXT", "lone\nfeed\r", "lone\nfeed" + kLineEnd},  // a lone LF stays in the line
        {"F.TXT", "a\rb\r\r", "a" + kLineEnd + "b" + kLineEnd + kLineEnd},
        {"G.TXT", std::string(300, 'x'), std::string(255, 'x') + kLineEnd},
    };
    for (const Case& c : cases) {
        dir.write(c.name, c.bytes);
        fake.line.sent.clear();
        door_show_file(c.name, false);
        EXPECT_TRUE(bytes_equal(c.shown, sent())) << c.name;
    }
    fake.line.sent.clear();
    door_show_file("MISSING.TXT", true);
    EXPECT_EQ(sent(), "");
}

TEST_F(FileDisplay, DetectAnsiAnswered) {
    fake.line.send_now("typed ahead");
    fake.line.answer_after("\x1b[6n", "\x1b[12;1R");
    EXPECT_TRUE(detect_ansi());
    EXPECT_TRUE(bytes_equal("\x1b[6n\b \b\b \b\b \b\b \b", sent()));
    EXPECT_FALSE(serial_data_waiting());  // the whole answer was consumed
}

TEST_F(FileDisplay, DetectAnsiUnanswered) {
    EXPECT_FALSE(detect_ansi());
    EXPECT_GE(fake.clock.now_ms, 2900);
    EXPECT_LE(fake.clock.now_ms, 3100);

    call_info.baud_rate = 1200;
    int64_t start = fake.clock.now_ms;
    EXPECT_FALSE(detect_ansi());
    EXPECT_GE(fake.clock.now_ms - start, 5900);
    EXPECT_LE(fake.clock.now_ms - start, 6100);
}

TEST_F(FileDisplay, ASysopKeyTypedDuringDetectionNeitherEndsNorSpinsTheWait) {
    fake.keyboard.type("x");
    EXPECT_FALSE(detect_ansi());
    // The wait still took its three seconds, in tick-sized blocking waits.
    EXPECT_GE(fake.clock.now_ms, 2900);
    EXPECT_LT(fake.waiter.waits, 80);
    EXPECT_TRUE(fake.keyboard.key_waiting());  // the key is left for the game
}

TEST_F(FileDisplay, DetectAnsiInALocalCallAsksNothing) {
    serial_close();
    EXPECT_TRUE(detect_ansi());
    EXPECT_EQ(fake.line.sent, "");
    EXPECT_EQ(fake.clock.now_ms, 0);
}

TEST_F(FileDisplay, LostCarrierDuringDetectionEndsTheProgram) {
    fake.line.hang_up_after("\x1b[6n");
    EXPECT_THROW(detect_ansi(), ProgramEnd);
}

TEST_F(FileDisplay, DetectRip) {
    struct Case {
        const char* answer;
        bool rip;
    } cases[] = {{"RIPSCRIP015400", true}, {"ripscrip015400", false}, {"", false}};
    for (const Case& c : cases) {
        SetUp();
        fake.line.sent.clear();
        if (*c.answer != '\0') fake.line.answer_after("\x1b[!", c.answer);
        EXPECT_EQ(detect_rip(), c.rip) << c.answer;
        EXPECT_FALSE(serial_data_waiting()) << "every byte of the answer is drained";
        EXPECT_TRUE(bytes_equal("\x1b[!" + kLineEnd, sent()));
        EXPECT_GE(fake.clock.now_ms, 2500);
    }
}

}  // namespace
