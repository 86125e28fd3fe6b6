// Output to the caller and the local console: the exact ANSI bytes on the
// line, and what the local interpreter makes of sequences on the screen.

#include <gtest/gtest.h>

#include "door/call/call_info.h"
#include "door/io/caller_line.h"
#include "door/io/door_input.h"
#include "door/io/door_output.h"
#include "door/platform/platform.h"
#include "door/session.h"
#include "test_support.h"

namespace {

class DoorOutput : public ::testing::Test {
  protected:
    void SetUp() override {
        fake.install();
        session.screen.set_window(1, 1, 80, 23);  // the door window, as start-up leaves it
        serial_attach(session, &fake.line);
    }
    std::string sent() {
        serial_flush(session);
        std::string bytes = fake.line.sent;
        fake.line.sent.clear();
        return bytes;
    }
    ScreenCell cell(int column, int row) { return session.screen.cell(column, row); }
    std::string row_text(int row, int from, int count) {
        std::string text;
        for (int c = from; c < from + count; ++c) text += static_cast<char>(cell(c, row).character);
        return text;
    }
    int cursor_column() { return session.screen.cursor_column(); }
    int cursor_row() { return session.screen.cursor_row(); }

    FakePlatform fake{FakePlatform::Options{true, false, true}};
    Session session;
};

TEST_F(DoorOutput, ColourSequencesOnTheLine) {
    struct Case {
        int foreground, background;
        const char* bytes;
    } cases[] = {
        {14, 1, "\x1b[0;1;33;44m"}, {7, 0, "\x1b[0;37;40m"},    {12, 8, "\x1b[0;5;1;31;40m"},
        {0, 7, "\x1b[0;30;47m"},    {11, 0, "\x1b[0;1;36;40m"},
    };
    for (const Case& c : cases) {
        door_set_color(session, c.foreground, c.background);
        EXPECT_TRUE(bytes_equal(c.bytes, sent())) << c.foreground << " on " << c.background;
        EXPECT_EQ(session.local_console.attribute(), (c.foreground | (c.background << 4)) & 0xFF);
    }
}

TEST_F(DoorOutput, CursorAndLineEnds) {
    door_gotoxy(session, 5, 12);
    EXPECT_TRUE(bytes_equal("\x1b[12;5H", sent()));
    EXPECT_EQ(cursor_column(), 5);
    EXPECT_EQ(cursor_row(), 12);

    door_set_color(session, 14, 1);
    sent();
    door_writeln(session, "");
    EXPECT_TRUE(bytes_equal("\x1b[0;37;40m\r\n\x1b[0;1;33;44m", sent()));
    EXPECT_EQ(session.local_console.attribute(), 0x1E);
}

TEST_F(DoorOutput, PlainTextCallsSendNoSequences) {
    session.call.ansi_mode = false;
    door_gotoxy(session, 5, 12);
    door_set_color(session, 14, 1);
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(session.local_console.attribute(), 7);
    EXPECT_EQ(cursor_column(), 1);
    door_writeln(session, "Hi");
    door_clear_screen(session);
    EXPECT_TRUE(bytes_equal("Hi\r\n\r\f", sent()));
}

TEST_F(DoorOutput, LocalCallSendsNothingToTheLine) {
    serial_close(session);
    door_writeln(session, "hello");
    EXPECT_EQ(fake.line.sent, "");
    EXPECT_EQ(row_text(1, 1, 5), "hello");
}

TEST_F(DoorOutput, LocalCursorSequences) {
    struct Case {
        const char* bytes;
        int column, row;
    } cases[] = {
        {"\x1b[5;10H", 10, 5},
        {"\x1b[7H", 1, 7},
        {"\x1b[5;10H\x1b[5;H", 10, 5},          // a row with an empty column does nothing
        {"\x1b[3;3H\x1b[2A", 3, 1},             // up two
        {"\x1b[3;3H\x1b[A\x1b[A\x1b[A", 3, 1},  // up stops at the window's top
        {"\x1b[3;3H\x1b[4C\x1b[B", 7, 4},
        {"\x1b[3;3H\x1b[2D", 1, 3},
        {"\x1b[9;9H\x1b[H", 1, 1},
        {"\x1b[30;1H", 1, 1},  // outside the window: ignored
        {"\x1b[2;2H\x1b[s\x1b[9;9H\x1b[u", 2, 2},
    };
    for (const Case& c : cases) {
        session.screen.move_cursor(1, 1);
        local_write(session, c.bytes);
        EXPECT_EQ(cursor_column(), c.column) << visible(c.bytes);
        EXPECT_EQ(cursor_row(), c.row) << visible(c.bytes);
        EXPECT_EQ(session.local_console.pending_length(), 0u);
    }
}

TEST_F(DoorOutput, LocalDroppedAndShownSequences) {
    // ESC [ ; is dropped at the ";", and "5H" then shows as text.
    local_write(session, "\x1b[;5H");
    EXPECT_EQ(row_text(1, 1, 2), "5H");

    // An ESC followed by "x" shows the ESC glyph and the "x".
    session.screen.move_cursor(1, 2);
    local_write(session, "\x1bx");
    EXPECT_EQ(cell(1, 2).character, 27);
    EXPECT_EQ(cell(2, 2).character, 'x');

    // ESC ESC [ 2 J: one ESC glyph, then the window is cleared.
    session.screen.move_cursor(1, 3);
    local_write(session, "\x1b\x1b[2J");
    EXPECT_EQ(cell(1, 3).character, ' ');
    EXPECT_EQ(cell(1, 1).character, ' ');
    EXPECT_EQ(cursor_row(), 1);
}

TEST_F(DoorOutput, LocalColourParameters) {
    local_write(session, "\x1b[0;44m\x1b[1;31m");
    EXPECT_EQ(session.local_console.attribute(), 0x1C);  // bright red on the blue kept
    local_write(session, "\x1b[m\x1b[0K");
    EXPECT_EQ(session.local_console.attribute(), 0x1C);  // "m" with no parameter goes unanswered
    local_write(session, "\x1b[0m");
    EXPECT_EQ(session.local_console.attribute(), 7);
    local_write(session, "\x1b[5;33;99m");
    EXPECT_EQ(session.local_console.attribute(), 0x86);
    // A long run of digits is clamped, never overflowed.
    local_write(session, "\x1b[99999999999999999999999999999999m");
    EXPECT_EQ(session.local_console.attribute(), 0x86);
}

TEST_F(DoorOutput, LocalControlCharacters) {
    struct Case {
        const char* bytes;
        int column;
    } tabs[] = {{"\t", 9}, {"1234567\t", 9}, {"12345678\t", 17}};
    for (const Case& c : tabs) {
        session.screen.move_cursor(1, 1);
        local_write(session, c.bytes);
        EXPECT_EQ(cursor_column(), c.column) << visible(c.bytes);
    }
    session.screen.move_cursor(1, 2);
    local_write(session, "\b");
    EXPECT_EQ(cursor_column(), 1);
    local_write(session, "ab\b");
    EXPECT_EQ(cursor_column(), 2);
    EXPECT_EQ(row_text(2, 1, 2), "a ");  // the character to the left is erased
    local_write(session, std::string(1, '\0'));
    EXPECT_EQ(cursor_column(), 2);
}

TEST_F(DoorOutput, BackspaceInColumnOneStillReachesTheCaller) {
    door_write(session, "\b");
    EXPECT_EQ(sent(), "\b");
    EXPECT_EQ(cursor_column(), 1);
}

TEST_F(DoorOutput, SequenceSplitOverTwoWrites) {
    door_write(session, "\x1b[1");
    door_write(session, "2;40H*");
    EXPECT_EQ(cell(40, 12).character, '*');
}

TEST_F(DoorOutput, WritingScrollsTheDoorWindowNotTheStatusLine) {
    session.screen.set_cell(1, 24, ScreenCell{'S', 0x70});
    door_gotoxy(session, 1, 23);
    door_write(session, "last");
    door_writeln(session, "");
    EXPECT_EQ(row_text(22, 1, 4), "last");
    EXPECT_EQ(cell(1, 24).character, 'S');
    // Eighty characters on the bottom row wrap and scroll once.
    door_gotoxy(session, 1, 23);
    door_write(session, std::string(80, 'x'));
    EXPECT_EQ(row_text(22, 1, 2), "xx");
    EXPECT_EQ(cursor_row(), 23);
}

TEST_F(DoorOutput, ScreenSaveAndRestoreRoundTrip) {
    door_gotoxy(session, 3, 4);
    door_set_color(session, 14, 1);
    door_write(session, "Keep");
    std::vector<uint8_t> buffer;
    screen_save(session, 1, 1, 80, 25, buffer);
    ASSERT_EQ(buffer.size(), 4000u);
    EXPECT_EQ(buffer[(3 * 80 + 2) * 2], 'K');
    EXPECT_EQ(buffer[(3 * 80 + 2) * 2 + 1], 0x1E);
    door_clear_screen(session);
    EXPECT_EQ(cell(3, 4).character, ' ');
    screen_restore(session, 1, 1, 80, 25, buffer);
    EXPECT_EQ(cell(3, 4).character, 'K');
    EXPECT_EQ(cell(3, 4).attribute, 0x1E);
    // A short buffer restores what it holds and no more.
    screen_restore(session, 1, 1, 80, 25, std::vector<uint8_t>{'Z', 7});
    EXPECT_EQ(cell(1, 1).character, 'Z');
}

}  // namespace

namespace {

// A caller whose terminal shows UTF-8: every glyph of code page 437 leaves as
// its UTF-8 form, the controls and escape sequences as they are; the local
// screen keeps the code page 437 bytes.
TEST_F(DoorOutput, AUtf8TerminalGetsEveryGlyphInUtf8) {
    door_set_utf8_terminal(session, true);
    struct Case {
        std::string door;
        std::string caller;
    } cases[] = {
        {"\xc9\xcd\xbb Tharnwold \xb0\xb1\xb2\xdb",
         "\u2554\u2550\u2557 Tharnwold \u2591\u2592\u2593\u2588"},
        {"\x1b[0;1;33;44m\xfe\x1b[12;5H\x1b[K", "\x1b[0;1;33;44m\u25a0\x1b[12;5H\x1b[K"},
        {"\x01\x02\x0e\x0f\x10\x1e\x1f\x7f", "\u263a\u263b\u266b\u263c\u25ba\u25b2\u25bc\u2302"},
        {std::string("\0\a\b\t\n\f\r\x1b", 8), std::string("\0\a\b\t\n\f\r\x1b", 8)},
        {"\x82\x9c\xe1\xff", "\u00e9\u00a3\u00df\u00a0"},
    };
    for (const Case& c : cases) {
        door_write(session, c.door);
        EXPECT_TRUE(bytes_equal(c.caller, sent())) << visible(c.door);
    }
    session.screen.clear_window(7);
    door_gotoxy(session, 1, 1);
    sent();
    door_write(session, "\xc9\xcd");
    EXPECT_EQ(cell(1, 1).character, 0xc9);
    EXPECT_EQ(cell(2, 1).character, 0xcd);
    sent();

    door_set_utf8_terminal(session, false);
    door_write(session, "\xc9\xcd");
    EXPECT_TRUE(bytes_equal("\xc9\xcd", sent()));
}

// Keys typed on a UTF-8 terminal come in as their code page 437 bytes; one
// with no such byte, and a malformed sequence, are no key.
TEST_F(DoorOutput, AUtf8TerminalsKeysComeInAsCodePage437) {
    session.call.baud_rate = 2400;
    door_set_utf8_terminal(session, true);
    fake.line.send_now("\u00e9\u20ac\xc3(\xe2\x96\x91\u00a3");
    std::string keys;
    for (int i = 0; i < 4; ++i) keys += static_cast<char>(door_get_key(session));
    EXPECT_TRUE(bytes_equal("\x82(\xb0\x9c", keys));
}

}  // namespace
