// The pure parts of the sysop's terminal: the code page 437 glyphs, the key
// decoder and the screen renderer, fed literal bytes.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "door/platform/linux_terminal.h"
#include "terminal/ansi_sequences.h"
#include "terminal/cp437.h"
#include "test_support.h"

using namespace std::string_literals;

namespace {

// Decodes UTF-8 that is known to be one code point; -1 when it is not exactly one.
long single_code_point(std::string_view utf8) {
    if (utf8.empty()) return -1;
    unsigned char lead = static_cast<unsigned char>(utf8[0]);
    // The lead byte alone gives the length, so a string with a second glyph after the first, or
    // one that stops short, fails the size check and comes out as -1.
    size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (utf8.size() != length) return -1;
    // The shift leaves the lead byte's payload mask: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. For E2 96 A0 the value starts at 2, is 0x96 after the second byte and 0x25A0 after the
    // third.
    long value = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (size_t i = 1; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xC0) != 0x80) return -1;
        value = (value << 6) | (c & 0x3F);
    }
    return value;
}

}  // namespace

// Holds cp437_glyph and cp437_code_point against each other for each byte, so that a change to one
// without the other shows up. The ASSERT ends the test at the first disagreement, because the
// checks after it rest on that code point.
TEST(Cp437, EveryByteHasItsOwnGlyph) {
    std::set<long> seen;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int byte = 0; byte < 256; ++byte) {
        long code = single_code_point(cp437_glyph(static_cast<uint8_t>(byte)));
        ASSERT_EQ(code, static_cast<long>(cp437_code_point(static_cast<uint8_t>(byte))))
            << "byte " << byte;
        // Nothing the terminal would obey as a control.
        EXPECT_TRUE(code >= 0x20 && code != 0x7F && (code < 0x80 || code >= 0xA0))
            << "byte " << byte;
        // 0x7F is left out here: its glyph is U+2302, not the character of its own number.
        if (byte >= 0x20 && byte < 0x7F) {
            EXPECT_EQ(code, byte);
        }
        // Byte 0 shows as a space, as 0x20 does, and would fail the uniqueness check. 0xFF passes
        // it, being the no-break space U+00A0.
        if (byte != 0) {
            EXPECT_TRUE(seen.insert(code).second) << "byte " << byte;
        }
    }
}

TEST(Cp437, KnownGlyphs) {
    struct Case {
        uint8_t byte;
        const char* utf8;
    };
    const Case cases[] = {
        {0x00, " "},      {0x01, "\u263A"}, {0x07, "\u2022"}, {0x0A, "\u25D9"}, {0x0D, "\u266A"},
        {0x1B, "\u2190"}, {0x7F, "\u2302"}, {0x80, "\u00C7"}, {0x9E, "\u20A7"}, {0xB0, "\u2591"},
        {0xC4, "\u2500"}, {0xCD, "\u2550"}, {0xDB, "\u2588"}, {0xE1, "\u00DF"}, {0xE6, "\u00B5"},
        {0xF9, "\u2219"}, {0xFA, "\u00B7"}, {0xFE, "\u25A0"}, {0xFF, "\u00A0"},
    };
    // The byte is widened to int for the message, as a uint8_t would be printed as a character.
    for (const Case& c : cases) EXPECT_EQ(cp437_glyph(c.byte), c.utf8) << int(c.byte);
    EXPECT_EQ(cp437_to_utf8("\376 ERROR: x"), "\u25A0 ERROR: x");
}

TEST(Cp437, CodePointsGoBackToTheirHighBytes) {
    // The reverse lookup answers 0 for a code point without a high byte, which the checks after
    // the loop rely on. 0 can't be mistaken for a result, since the bytes that do come back run
    // from 128 to 255.
    for (int byte = 128; byte < 256; ++byte)
        EXPECT_EQ(cp437_from_code_point(cp437_code_point(static_cast<uint8_t>(byte))), byte);
    EXPECT_EQ(cp437_from_code_point(U'A'), 0);
    EXPECT_EQ(cp437_from_code_point(U'\u263A'), 0);  // the face is Ctrl-A's glyph, not a key
    EXPECT_EQ(cp437_from_code_point(U'\u20AC'), 0);  // the euro sign has no byte
}

// --- Keys ---------------------------------------------------------------------------

namespace {

// Compared with a whole chunk, so these seven characters can't be fed as one chunk of typed keys.
const std::string kPause = "<pause>";

// Feeds the chunks to a decoder in turn; kPause stands for the pause after
// which a lone ESC is decided.
std::string decode(const std::vector<std::string>& chunks) {
    // One decoder serves all the chunks, so a sequence begun in one is carried into the next.
    // Nothing is flushed at the end: a case that ends in an undecided ESC must add kPause to see
    // its key.
    KeyDecoder decoder;
    std::string keys;
    for (const std::string& chunk : chunks) {
        if (chunk == kPause) {
            decoder.timeout(keys);
            continue;
        }
        for (char c : chunk) decoder.feed(static_cast<uint8_t>(c), keys);
    }
    return keys;
}

}  // namespace

// Each case feeds its chunks to a fresh decoder and compares all the keys that come out. A special
// key is two bytes, a 0 and then its code, while sequences for keys the door has no use for must
// vanish without leaving stray letters behind.
TEST(KeyDecoder, SequencesBecomeKeyCodes) {
    struct Case {
        const char* what;
        std::vector<std::string> bytes;
        std::string keys;
    };
    // Far more digits than a real key sends. The decoder has to swallow them through the closing ~
    // and still deliver the k that follows.
    const std::string long_parameters(100, '1');
    // The s suffix keeps the 0 byte in a key code, where a plain literal would end at it. Some
    // literals are split because a hex escape takes in every hex digit after it: "\x1b" followed
    // directly by d would be read as one escape.
    const Case cases[] = {
        {"F6", {"\x1b[17~"}, "\0\x40"s},
        {"F7", {"\x1b[18~"}, "\0\x41"s},
        {"F9", {"\x1b[20~"}, "\0\x43"s},
        {"F10", {"\x1b[21~"}, "\0\x44"s},
        {"Home (xterm)", {"\x1b[H"}, "\0\x47"s},
        {"Home (VT220)", {"\x1b[1~"}, "\0\x47"s},
        {"Home (rxvt)", {"\x1b[7~"}, "\0\x47"s},
        {"Home (application mode)", {"\x1bOH"}, "\0\x47"s},
        {"Alt+D",
         {"\x1b"
          "d"},
         "\0\x20"s},
        {"Alt+Shift+D",
         {"\x1b"
          "D"},
         "\0\x20"s},
        {"keys around a sequence",
         {"a\x1b[21~b"},
         "a\0\x44"
         "b"s},
        {"a sequence split over reads", {"\x1b", "[", "2", "1~"}, "\0\x44"s},
        {"a lone ESC and the pause", {"\x1b", kPause}, "\x1b"},
        {"ESC, the pause, then a letter", {"\x1b", kPause, "x"}, "\x1bx"},
        {"two ESCs and the pause", {"\x1b\x1b", kPause}, "\x1b\x1b"},
        {"ESC then a sequence", {"\x1b\x1b[18~"}, "\x1b\0\x41"s},
        {"ESC then Enter", {"\x1b\r"}, "\x1b\r"},
        {"Alt with another letter", {"\x1bxa"}, "a"},
        {"a sequence cut by the pause", {"\x1b[2", kPause, "a"}, "a"},
        {"arrows and End", {"\x1b[A\x1b[B\x1bOC\x1b[D\x1b[F\x1b[4~"}, ""},
        {"other function and editing keys", {"\x1b[19~\x1b[3~\x1b[5~\x1bOP\x1b[[A"}, ""},
        {"F6 with Shift, Home with Ctrl", {"\x1b[17;2~\x1b[1;5H"}, ""},
        {"a run of parameters", {"\x1b[" + long_parameters + "~k"}, "k"},
        {"a control inside a sequence", {"\x1b[1\r"}, "\r"},
        {"Enter, Backspace, Ctrl-H, Tab", {"\r\x7f\x08\t"}, "\r\x08\x08\t"},
        {"a NUL", {"a\0b"s}, "ab"},
        {"UTF-8 back to code page 437", {"\u00E9\u2591\u00A3"}, "\x82\xb0\x9c"},
        {"UTF-8 split over reads", {"\xc3", "\xa9"}, "\x82"},
        {"UTF-8 with no byte of its own", {"\u20AC\u263Ax"}, "x"},
        {"UTF-8 cut short",
         {"\xc3"
          "a\xe2\x96"
          "b"},
         "ab"},
        {"stray high bytes",
         {"\x80\xbf\xff"
          "c"},
         "c"},
    };
    for (const Case& c : cases) EXPECT_TRUE(bytes_equal(c.keys, decode(c.bytes))) << c.what;
}

// Follows pending() through a key sequence and a cut UTF-8 character. It must be true while bytes
// are held back, since that is when timeout() has something to decide.
TEST(KeyDecoder, PendingUntilTheSequenceIsDecided) {
    KeyDecoder decoder;
    std::string keys;
    EXPECT_FALSE(decoder.pending());
    decoder.feed(27, keys);
    EXPECT_TRUE(decoder.pending());
    decoder.feed('[', keys);
    decoder.feed('2', keys);
    EXPECT_TRUE(decoder.pending());
    decoder.feed('0', keys);
    decoder.feed('~', keys);
    EXPECT_FALSE(decoder.pending());
    EXPECT_TRUE(bytes_equal("\0\x43"s, keys));
    // The first byte of a three-byte UTF-8 character. The pause drops it, so keys still holds just
    // the F9 code from before.
    decoder.feed(0xE2, keys);
    EXPECT_TRUE(decoder.pending());
    decoder.timeout(keys);
    EXPECT_FALSE(decoder.pending());
    EXPECT_TRUE(bytes_equal("\0\x43"s, keys));
}

// --- Screen -------------------------------------------------------------------------

TEST(ScreenRenderer, ColourSequences) {
    // The low four bits of the attribute pick the foreground, the next three the background and
    // the top bit blinking. 0x8C is therefore blink (5), bright red (91) on black (40). Each
    // sequence starts with 0, so that blinking doesn't linger from the colour before.
    EXPECT_EQ(terminal_color_sequence(0x07), "\x1b[0;37;40m");
    EXPECT_EQ(terminal_color_sequence(0x1E), "\x1b[0;93;44m");
    EXPECT_EQ(terminal_color_sequence(0x70), "\x1b[0;30;47m");
    EXPECT_EQ(terminal_color_sequence(0x8C), "\x1b[0;5;91;40m");
    EXPECT_EQ(terminal_color_sequence(0x4B), "\x1b[0;96;41m");
}

TEST(ScreenRenderer, FirstUpdateDrawsEverythingThenNothingUntilAChange) {
    TextScreen screen;
    ScreenRenderer renderer;
    std::string expected = "\x1b[0m\x1b[2J";
    // Each row gets its own cursor move, but the colour is sent just once, in row 1, as it holds
    // for the blank cells that follow.
    for (int row = 1; row <= 25; ++row) {
        expected += "\x1b[" + std::to_string(row) + ";1H";
        if (row == 1) expected += "\x1b[0;37;40m";
        expected += std::string(80, ' ');
    }
    expected += "\x1b[1;1H\x1b[?25h";
    EXPECT_TRUE(bytes_equal(expected, renderer.update(screen, {80, 25})));
    EXPECT_TRUE(bytes_equal("", renderer.update(screen, {80, 25})));
}

TEST(ScreenRenderer, SendsOnlyTheChangedCells) {
    TextScreen screen;
    ScreenRenderer renderer;
    // The first full drawing is thrown away here, so that later updates return differences alone.
    renderer.update(screen, {80, 25});

    // Neighbouring cells of one colour share a single move and a single colour sequence. The
    // update then puts the cursor back at the screen's own position, 1;1.
    screen.set_cell(10, 5, ScreenCell{'A', 0x1E});
    screen.set_cell(11, 5, ScreenCell{'B', 0x1E});
    EXPECT_TRUE(
        bytes_equal("\x1b[5;10H\x1b[0;93;44mAB\x1b[1;1H", renderer.update(screen, {80, 25})));

    // Control bytes and high bytes reach the terminal only as their glyphs.
    screen.set_cell(1, 2, ScreenCell{27, 0x1E});
    screen.set_cell(2, 2, ScreenCell{7, 0x1E});
    // The colour changes in mid-run without a new move. The two cells before it need no colour
    // sequence, as 0x1E is still in force from the last update.
    screen.set_cell(3, 2, ScreenCell{0xCD, 0x07});
    EXPECT_TRUE(bytes_equal("\x1b[2;1H\u2190\u2022\x1b[0;37;40m\u2550\x1b[1;1H",
                            renderer.update(screen, {80, 25})));

    // The last column leaves the cursor where it cannot be counted on.
    screen.set_cell(80, 3, ScreenCell{'x', 0x07});
    // Row 4 column 1 comes right after row 3 column 80, yet it must get a move of its own.
    screen.set_cell(1, 4, ScreenCell{'y', 0x07});
    EXPECT_TRUE(bytes_equal("\x1b[3;80Hx\x1b[4;1Hy\x1b[1;1H", renderer.update(screen, {80, 25})));
}

TEST(ScreenRenderer, FollowsTheCursor) {
    TextScreen screen;
    ScreenRenderer renderer;
    screen.set_window(1, 1, 80, 23);
    renderer.update(screen, {80, 25});

    screen.move_cursor(7, 3);
    EXPECT_TRUE(bytes_equal("\x1b[3;7H", renderer.update(screen, {80, 25})));
    // This shape hides the cursor and 0x0607 below shows it again; only the change between hidden
    // and shown is sent.
    screen.set_cursor_shape(0x2000);
    EXPECT_TRUE(bytes_equal("\x1b[?25l", renderer.update(screen, {80, 25})));
    // Writing moves the screen's cursor to column 8, just where the terminal's own cursor ends up,
    // so the letter goes out with no move before or after it.
    screen.write_char('Q', 0x07);  // the terminal's cursor already stands there
    EXPECT_TRUE(bytes_equal("Q", renderer.update(screen, {80, 25})));
    screen.set_cursor_shape(0x0607);
    EXPECT_TRUE(bytes_equal("\x1b[?25h", renderer.update(screen, {80, 25})));

    // The cursor counts from the window's corner.
    screen.set_window(1, 24, 80, 25);
    // Row 2 of a window that starts at row 24 is screen row 25.
    screen.move_cursor(2, 2);
    EXPECT_TRUE(bytes_equal("\x1b[25;2H", renderer.update(screen, {80, 25})));
}

TEST(ScreenRenderer, ClipsToASmallTerminalAndRedrawsOnResize) {
    TextScreen screen;
    ScreenRenderer renderer;
    std::string first = renderer.update(screen, {40, 10});
    EXPECT_NE(first.find("\x1b[10;1H"), std::string::npos);
    EXPECT_EQ(first.find("\x1b[11;1H"), std::string::npos);
    // Forty-one spaces in a run would mean a row drawn past the terminal's 40 columns.
    EXPECT_EQ(first.find(std::string(41, ' ')), std::string::npos);

    // Column 50 and row 20 both lie outside 40 by 10, so neither change may send anything yet.
    screen.set_cell(50, 5, ScreenCell{'A', 0x07});
    screen.set_cell(5, 20, ScreenCell{'B', 0x07});
    EXPECT_TRUE(bytes_equal("", renderer.update(screen, {40, 10})));
    // A cursor beyond the terminal is hidden rather than put somewhere wrong.
    screen.move_cursor(60, 1);
    EXPECT_TRUE(bytes_equal("\x1b[?25l", renderer.update(screen, {40, 10})));

    // A new size clears and draws everything again, which brings out the A and B clipped before
    // and shows the cursor, now that column 60 exists.
    std::string grown = renderer.update(screen, {80, 25});
    EXPECT_EQ(grown.rfind("\x1b[0m\x1b[2J", 0), 0u);
    EXPECT_NE(grown.find("A"), std::string::npos);
    EXPECT_NE(grown.find("B"), std::string::npos);
    EXPECT_NE(grown.find("\x1b[1;60H\x1b[?25h"), std::string::npos);
}

TEST(ScreenRenderer, InvalidateRedrawsEverything) {
    TextScreen screen;
    ScreenRenderer renderer;
    std::string first = renderer.update(screen, {80, 25});
    renderer.invalidate();
    // The cursor state is known to be shown already; everything else is sent again.
    std::string again = renderer.update(screen, {80, 25});
    // The six bytes cut off are the closing "\x1b[?25h".
    EXPECT_TRUE(bytes_equal(first.substr(0, first.size() - 6), again));
}

TEST(WindowAsLines, TheWindowsTextUpToItsLastLine) {
    TextScreen screen;
    screen.set_window(1, 1, 80, 23);
    for (char c : std::string("Type EXIT")) screen.write_char(static_cast<uint8_t>(c), 7);
    // Row 2 is skipped, to show that an empty row between two texts is kept as a blank line while
    // the empty rows after the last text are dropped.
    screen.move_cursor(1, 3);
    screen.write_char(0xCD, 7);
    screen.write_char(1, 7);
    screen.set_cell(5, 24, ScreenCell{'S', 0x70});  // the status line is not in the window
    EXPECT_TRUE(bytes_equal("Type EXIT\r\n\r\n\u2550\u263A\r\n", window_as_lines(screen)));
    // An empty window gives no text at all, not 23 line ends.
    screen.clear_window(7);
    EXPECT_EQ(window_as_lines(screen), "");
}
