// The sysop's chat, driven through the door's key wait: the sysop's keys on
// the fake keyboard (F10 is "\0\x44"), the caller's on the fake line, the
// bytes the caller receives compared in full.

#include <gtest/gtest.h>

#include <string>

#include "door/call/call_info.h"
#include "door/call/program_end.h"
#include "door/io/door_input.h"
#include "door/sysop/sysop_chat.h"
#include "remote_call.h"
#include "test_support.h"

using namespace std::string_literals;

namespace {

// The s suffix keeps the leading NUL: taken from a plain char pointer, the string would end at its
// first byte and be empty. An extended key is these two bytes in a row.
const std::string kF10 = "\0\x44"s;
const std::string kAltD = "\0\x20"s;
// The divider fills all 80 columns of row 11, then the title is written over it from column 33.
// That leaves rows 1 to 10 to the sysop and rows 12 to 21 to the caller, and the cursor ends at
// the top left in bright white.
const std::string kDivider = "\x1b[2J\x1b[H\x1b[11;1H\x1b[0;1;33;40m" + std::string(80, '\xcd') +
                             "\x1b[11;33H[\x1b[0;1;32;40m Chat Mode \x1b[0;1;33;40m]"
                             "\x1b[1;1H\x1b[0;1;37;40m";
// Each side types in its own colour. The colour goes out when the typing passes to the other side,
// and again after a kLineEnd, which has reset it to grey.
const std::string kSysopSide = "\x1b[0;1;37;40m";
const std::string kCallerSide = "\x1b[0;1;36;40m";
const std::string kLineEnd = "\x1b[0;37;40m\r\n";
// The end of a chat on the game screen of RemoteCall (the cursor was at 5,3 in grey).
const std::string kBackToTheGame =
    "\x1b[0;37;40m\x1b[2J\x1b[H" + welcome_repaint_ansi() + "\x1b[0;37;40m \b\x1b[3;5H";

// Runs the door's key wait with the scripted keys until it returns a key.
int key_after_chat(RemoteCall& call) {
    // The chat runs inside this call: F10 and the keys typed in the chat are used up there, and
    // only the first key after its end is returned.
    int key = door_get_key(call.session);
    EXPECT_FALSE(call.session.settings.in_chat);
    return key;
}

// What the sysop typed in a split chat that only the sysop used: the bytes
// between the chat's opening and its end.
std::string sysop_typing(RemoteCall& call) {
    std::string sent = call.sent();
    // The colour and cursor position after the divider belong to the first key typed, not to the
    // divider itself. When the caller types first, kCallerSide and row 12 stand here instead, so
    // this helper suits only chats that the sysop opens by typing.
    std::string opening = kDivider + kSysopSide + "\x1b[1;1H";
    EXPECT_EQ(sent.rfind(opening, 0), 0u) << visible(sent.substr(0, 300));
    size_t end = sent.rfind(kBackToTheGame);
    EXPECT_NE(end, std::string::npos);
    // The expectations above do not stop the function, so a missing or too early end must leave
    // here; otherwise the unsigned subtraction below would wrap round.
    if (end == std::string::npos || end < opening.size()) return sent;
    return sent.substr(opening.size(), end - opening.size());
}

}  // namespace

// One key of each side is enough to show the switching of colour and cursor. Times are
// milliseconds on the fake clock, so the order of the two sides' keys is fixed.
TEST(SplitChat, BothSidesTypeAndTheGameScreenComesBack) {
    RemoteCall call(true);
    call.fake.keyboard.type(kF10 + "Hi");
    call.fake.line.send_at(5000, "Yo");
    // Escape ends the chat. The Z a second later reaches the key wait itself and is what it
    // returns, which proves that the wait went on after the chat.
    call.fake.keyboard.type_at(10000, "\x1b");
    call.fake.keyboard.type_at(11000, "Z");
    EXPECT_EQ(key_after_chat(call), 'Z');

    // Escape is a key of the sysop's side too: it switches back to the sysop's colour and to
    // column 3, just behind "Hi", before the game screen is restored.
    std::string expected = kDivider + kSysopSide + "\x1b[1;1HHi" + kCallerSide + "\x1b[12;1HYo" +
                           kSysopSide + "\x1b[1;3H" + kBackToTheGame;
    EXPECT_TRUE(bytes_equal(expected, call.sent()));
    // The two halves are still to be read in display here, after the chat is over, while row()
    // below already gives the game's screen.
    EXPECT_EQ(call.display.row(1), "Hi");
    EXPECT_EQ(call.display.row(12), "Yo");
    // The local screen is the game's again, cursor and colour included.
    EXPECT_EQ(call.row(1), "Welcome");
    EXPECT_EQ(call.row(3), "");
    EXPECT_EQ(call.session.screen.cursor_column(), 5);
    EXPECT_EQ(call.session.screen.cursor_row(), 3);
    // Attribute 0x1E is background 1 and foreground 14, yellow on blue: the saved colours must
    // come back with the text.
    EXPECT_EQ(call.session.screen.cell(1, 1).attribute, 0x1E);
    EXPECT_EQ(call.row(24).substr(0, 12), " Test Caller");
}

// A row of a half takes 79 characters, and the 80th makes it wrap. What moves to the next row
// depends on where the last blank stands.
TEST(SplitChat, LinesWrapAtTheEndOfAHalf) {
    struct Case {
        const char* what;
        std::string keys;
        // These are compared byte for byte, so a wrap that looks right on the screen but is sent
        // in another way fails as well.
        std::string typed;  // the bytes of the sysop's side after the chat's opening
        std::string row1, row2;
    };
    const std::string a70(70, 'a');
    // In the third case the blank would fall in column 79: it is not sent at all, and c simply
    // starts row 2. In the fourth, the first backspace and the last one find the cursor in column
    // 1 and send nothing, so only two of the four erase a letter.
    const Case cases[] = {
        {"the last word moves on", a70 + " bcdefghiX",
         a70 + " bcdefghi" +
             [] {
                 std::string erase;
                 // 70 letters, a blank and 8 letters fill the 79 columns, so X does not fit. Nine
                 // erasures take back the 8 letters and the blank before them, and the word is
                 // then typed again on row 2 with X behind it.
                 for (int i = 0; i < 9; ++i) erase += "\b \b";
                 return erase;
             }() +
             "\x1b[2;1HbcdefghiX",
         a70, "bcdefghiX"},
        {"a line without a blank", std::string(79, 'a') + "b",
         std::string(79, 'a') + kLineEnd + kSysopSide + "\x1b[2;1Hb", std::string(79, 'a'), "b"},
        {"a blank in column 79", std::string(78, 'a') + " c", std::string(78, 'a') + "\x1b[2;1Hc",
         std::string(78, 'a'), "c"},
        {"backspace in column 1 does nothing", "\bab\b\b\b", "ab\b \b\b \b", "", ""},
        {"form feeds are ignored", "x\fy", "xy", "xy", ""},
    };
    for (const Case& c : cases) {
        RemoteCall call(true);
        call.fake.keyboard.type(kF10 + c.keys);
        call.fake.keyboard.type_at(10000, "\x1b");
        call.fake.keyboard.type_at(11000, "Z");
        EXPECT_EQ(key_after_chat(call), 'Z') << c.what;
        EXPECT_TRUE(bytes_equal(c.typed, sysop_typing(call))) << c.what;
        EXPECT_EQ(call.display.row(1), c.row1) << c.what;
        EXPECT_EQ(call.display.row(2), c.row2) << c.what;
    }
}

// Ten lines fill the half, and the Enter after "10" has no row left to go to. The last four lines
// move to rows 1 to 4 and typing goes on in row 5.
TEST(SplitChat, TheSysopsHalfScrolls) {
    RemoteCall call(true);
    call.fake.keyboard.type(kF10 + "1\r2\r3\r4\r5\r6\r7\r8\r9\r10\rx");
    call.fake.keyboard.type_at(10000, "\x1b");
    call.fake.keyboard.type_at(11000, "Z");
    EXPECT_EQ(key_after_chat(call), 'Z');

    std::string expected = "1";
    for (int row = 2; row <= 10; ++row)
        expected += "\x1b[" + std::to_string(row) + ";1H" + std::to_string(row);
    expected += "\x1b[1;1H";
    // Each of the ten rows is cleared to its end and left by a line end, which brings the cursor
    // down to row 11 without clearing the divider there.
    for (int i = 0; i < 10; ++i) expected += "\x1b[K" + kLineEnd + kSysopSide;
    // The four kept lines are padded to 80 characters each, so the terminal's own wrapping carries
    // the cursor to the next row and no positioning is needed between them.
    expected += "\x1b[1;1H" + kSysopSide + "7" + std::string(79, ' ') + "8" + std::string(79, ' ') +
                "9" + std::string(79, ' ') + "10" + std::string(78, ' ');
    expected += "\x1b[5;1Hx";
    EXPECT_TRUE(bytes_equal(expected, sysop_typing(call)));

    const char* rows[] = {"7", "8", "9", "10", "x", "", "", "", "", ""};
    for (int row = 1; row <= 10; ++row) EXPECT_EQ(call.display.row(row), rows[row - 1]) << row;
    EXPECT_EQ(call.display.cell_row_is_divider(11), true);
}

// The same scrolling in rows 12 to 21: eleven letters are sent, g to j are kept in rows 12 to 15
// and k lands in row 16.
TEST(SplitChat, TheCallersHalfScrolls) {
    RemoteCall call(true);
    call.fake.keyboard.type(kF10);
    call.fake.line.send_at(1000, "a\rb\rc\rd\re\rf\rg\rh\ri\rj\rk");
    call.fake.keyboard.type_at(10000, "\x1b");
    call.fake.keyboard.type_at(11000, "Z");
    EXPECT_EQ(key_after_chat(call), 'Z');

    std::string scroll = "\x1b[12;1H";
    for (int i = 0; i < 10; ++i) scroll += "\x1b[K" + kLineEnd + kCallerSide;
    scroll += "\x1b[12;1H" + kCallerSide + "g" + std::string(79, ' ') + "h" + std::string(79, ' ') +
              "i" + std::string(79, ' ') + "j" + std::string(79, ' ') + "\x1b[16;1Hk";
    std::string sent = call.sent();
    // F10 alone sends nothing for the sysop's side, so the caller's colour follows the divider
    // directly.
    EXPECT_EQ(sent.rfind(kDivider + kCallerSide + "\x1b[12;1Ha\x1b[13;1Hb", 0), 0u)
        << visible(sent.substr(0, 400));
    // The scroll must come straight after j, the tenth line: a row earlier or later would break
    // this match.
    EXPECT_NE(sent.find("j" + scroll), std::string::npos);

    const char* rows[] = {"g", "h", "i", "j", "k", "", "", "", "", ""};
    for (int row = 12; row <= 21; ++row) EXPECT_EQ(call.display.row(row), rows[row - 12]) << row;
    // The caller's scrolling must not touch the sysop's half, which nobody has typed in.
    for (int row = 1; row <= 10; ++row) EXPECT_EQ(call.display.row(row), "") << row;
}

// The caller's DEL is a backspace, a cursor key moves nothing, and Enter as
// CR LF is one new line.
TEST(SplitChat, TheCallersDelErasesAndCursorKeysAreIgnored) {
    RemoteCall call(true);
    call.fake.keyboard.type(kF10);
    // The DEL takes back b, so c lands beside a in row 12, and the CR LF moves down one row only,
    // to 13.
    call.fake.line.send_at(1000, "ab\x7f\x1b[Ac\r\nd");
    call.fake.keyboard.type_at(10000, "\x1b");
    call.fake.keyboard.type_at(11000, "Z");
    EXPECT_EQ(key_after_chat(call), 'Z');
    std::string expected = kDivider + kCallerSide + "\x1b[12;1Hab\b \bc\x1b[13;1Hd" + kSysopSide +
                           "\x1b[1;1H" + kBackToTheGame;
    EXPECT_TRUE(bytes_equal(expected, call.sent()));
    EXPECT_EQ(call.display.row(12), "ac");
}

// A cursor key alone from the caller is dropped at once: the sysop's next key
// is the sysop's.
TEST(SplitChat, ACallersCursorKeyLeavesTheNextKeyToItsSide) {
    RemoteCall call(true);
    call.fake.keyboard.type(kF10);
    // The sequence begins with the same byte that ends the chat when the sysop types it. From the
    // caller it must neither end the chat nor wait for more bytes and swallow the h.
    call.fake.line.send_at(1000, "\x1b[A");
    call.fake.keyboard.type_at(2000, "h");
    call.fake.keyboard.type_at(10000, "\x1b");
    call.fake.keyboard.type_at(11000, "Z");
    EXPECT_EQ(key_after_chat(call), 'Z');
    EXPECT_EQ(call.display.row(1), "h");
    EXPECT_EQ(call.display.row(12), "");
}

// A second chat opened inside the first would send its divider between the two letters, so
// comparing the whole of the sysop's typing with "ab" rules it out.
TEST(SplitChat, F10InsideAChatDoesNothing) {
    RemoteCall call(true);
    call.fake.keyboard.type(kF10 + "a" + kF10 + "b");
    call.fake.keyboard.type_at(10000, "\x1b");
    call.fake.keyboard.type_at(11000, "Z");
    EXPECT_EQ(key_after_chat(call), 'Z');
    EXPECT_TRUE(bytes_equal("ab", sysop_typing(call)));
}

TEST(SplitChat, AltDInsideAChatRunsTheShellAndReturnsToTheChat) {
    RemoteCall call(true);
    // COMSPEC is the variable by which DOS programs find the command interpreter.
    call.fake.shell.variables["COMSPEC"] = "/bin/command";
    call.fake.keyboard.type(kF10 + "a" + kAltD + "c");
    call.fake.keyboard.type_at(10000, "\x1b");
    call.fake.keyboard.type_at(11000, "Z");
    EXPECT_EQ(key_after_chat(call), 'Z');

    ASSERT_EQ(call.fake.shell.programs_run.size(), 1u);
    std::string typed = sysop_typing(call);
    // The notice goes to row 23 in yellow, on a line cleared for it, and then the caller's screen
    // is cleared while the shell runs.
    std::string to_dos = "a\x1b[23;1H\x1b[0;1;33;40m\x1b[KYour sysop has dropped to DOS....." +
                         kSysopSide + kSysopSide + "\x1b[2J\x1b[H";
    EXPECT_EQ(typed.rfind(to_dos, 0), 0u) << visible(typed.substr(0, 200));
    // The chat's screen comes back, and typing goes on where it was.
    const std::string tail = kSysopSide + " \b\x1b[1;2Hc";
    // Without this stop, a shorter text would make the subtraction below wrap round.
    ASSERT_GT(typed.size(), tail.size());
    EXPECT_TRUE(bytes_equal(tail, typed.substr(typed.size() - tail.size())));
    // sysop_typing has cut off the chat's opening, so a title found here can only come from the
    // repaint after the shell.
    EXPECT_NE(typed.find(" Chat Mode "), std::string::npos);
    EXPECT_EQ(call.display.row(1), "ac");
    EXPECT_TRUE(call.display.cell_row_is_divider(11));
}

TEST(SplitChat, ACallerWhoHangsUpEndsTheCall) {
    RemoteCall call(true);
    call.fake.keyboard.type(kF10 + "Hello");
    call.fake.line.hang_up_at(5000);
    try {
        // The key wait must leave by exception, so it is called directly here; a normal return
        // reaches the failure on the next line.
        door_get_key(call.session);
        ADD_FAILURE() << "the chat went on";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exit_code, 0);
    }
    // The loss of the line at 5000 must be noticed within one second of the fake clock.
    EXPECT_LE(call.fake.clock.now_ms, 6000);
    EXPECT_NE(call.fake.keyboard.transcript.find("Loss of Carrier Detected!  Returning to BBS!"),
              std::string::npos);
}

TEST(SplitChat, APlainTextCallerWithAnAnsiTerminalGetsTheSplitScreen) {
    RemoteCall call(false);
    // The door asks for the cursor position, and this answer is the report of a terminal that
    // understands the question. It earns the caller the split screen although the call was opened
    // without ANSI.
    call.fake.line.answer_after("\x1b[6n", "\x1b[1;1R");
    // Keys typed while the door asks the terminal would keep its wait from passing.
    call.fake.keyboard.type(kF10);
    call.fake.keyboard.type_at(6000, "Hi");
    call.fake.keyboard.type_at(10000, "\x1b");
    call.fake.keyboard.type_at(11000, "Z");
    EXPECT_EQ(key_after_chat(call), 'Z');
    std::string sent = call.sent();
    // The text is searched for rather than expected at the start, because the question to the
    // terminal goes out before the chat.
    EXPECT_NE(sent.find(kDivider + kSysopSide + "\x1b[1;1HHi"), std::string::npos)
        << visible(sent.substr(0, 200));
    // The call goes on in plain text: the end clears with a form feed, no colours.
    std::string end = "\r\f" + ("Welcome" + std::string(73 + 21 * 80 + 78, ' ')) + " \b";
    // The repaint is 7 + 73 + 21 * 80 + 78 = 1838 characters, which is 23 rows of 80 less the last
    // two cells.
    EXPECT_TRUE(bytes_equal(end, sent.substr(sent.size() - end.size())));
    EXPECT_FALSE(call.session.call.ansi_mode);
}

// --- Line chat ---------------------------------------------------------------------

namespace {
// A terminal that does not know the question may show its four characters, so four erasures follow
// to wipe them out.
const std::string kQuery = "\x1b[6n\b \b\b \b\b \b\b \b";
const std::string kPlainBackToTheGame =
    "\r\f" + ("Welcome" + std::string(73 + 21 * 80 + 78, ' ')) + " \b";
}  // namespace

TEST(LineChat, APlainTextCallerGetsTheLineChat) {
    RemoteCall call(false);
    call.fake.keyboard.type(kF10);
    // The pause after F10 lets the unanswered question run out before the first key comes.
    call.fake.keyboard.type_at(5000, "Hi\r");
    call.fake.line.send_at(10000, "Yo \bu");
    call.fake.keyboard.type_at(20000, "\x1b");
    call.fake.keyboard.type_at(30000, "Z");
    EXPECT_EQ(key_after_chat(call), 'Z');
    // Two line ends stand between "Hi" and "Yo", so the caller's words begin below a blank line.
    // The caller's blank and backspace go out as they are, and u then overwrites the blank.
    std::string expected = kQuery + "\r\nChat mode entered..........\r\n\r\nHi\r\n\r\nYo \bu" +
                           "\r\nChat mode ended..........\r\n" + kPlainBackToTheGame;
    EXPECT_TRUE(bytes_equal(expected, call.sent()));
    EXPECT_EQ(call.row(1), "Welcome");
}

TEST(LineChat, TheCallersDelIsABackspaceAndCursorKeysAreIgnored) {
    RemoteCall call(false);
    call.fake.keyboard.type(kF10);
    call.fake.line.send_at(10000, "ab\x7f\x1b[Dc\r\n");
    call.fake.keyboard.type_at(20000, "\x1b");
    call.fake.keyboard.type_at(30000, "Z");
    EXPECT_EQ(key_after_chat(call), 'Z');
    // Here a DEL goes out as a bare backspace, without the blank that wipes the letter in the
    // split chat: c is written over b.
    std::string expected = kQuery + "\r\nChat mode entered..........\r\n\r\nab\bc\r\n\r\n" +
                           "\r\nChat mode ended..........\r\n" + kPlainBackToTheGame;
    EXPECT_TRUE(bytes_equal(expected, call.sent()));
}

TEST(LineChat, TheWordUnderWayMovesToANewLine) {
    RemoteCall call(false);
    // 70 letters, a blank and 8 letters make 79 characters, so the c that follows is the one that
    // does not fit.
    std::string line = std::string(70, 'a') + " " + std::string(8, 'b');
    call.fake.keyboard.type(kF10);
    call.fake.keyboard.type_at(5000, line + "c");
    call.fake.keyboard.type_at(20000, "\x1b");
    call.fake.keyboard.type_at(30000, "Z");
    EXPECT_EQ(key_after_chat(call), 'Z');
    std::string erase;
    // Only the 8 letters are erased; unlike in the split chat, the blank before them stays and
    // another is sent before the line end.
    for (int i = 0; i < 8; ++i) erase += "\b \b";
    std::string expected = kQuery + "\r\nChat mode entered..........\r\n\r\n" + line + erase +
                           " \r\n" + std::string(8, 'b') + "c" + "\r\nChat mode ended";
    std::string sent = call.sent();
    EXPECT_TRUE(bytes_equal(expected, sent.substr(0, expected.size())));
    // The opening message stands in row 2 with an empty row below it, so the typing starts in row
    // 4.
    EXPECT_EQ(call.display.row(4), std::string(70, 'a'));
    EXPECT_EQ(call.display.row(5), "bbbbbbbbc");
}

// With no blank in the line there is no word to move: the b follows in column 80 and no line end
// is sent before it.
TEST(LineChat, AWordlessLineJustGoesOn) {
    RemoteCall call(false);
    call.fake.keyboard.type(kF10);
    call.fake.keyboard.type_at(5000, std::string(79, 'a') + "b");
    call.fake.keyboard.type_at(20000, "\x1b");
    call.fake.keyboard.type_at(30000, "Z");
    EXPECT_EQ(key_after_chat(call), 'Z');
    EXPECT_NE(call.sent().find(std::string(79, 'a') + "b\r\nChat mode ended"), std::string::npos);
}

TEST(LineChat, ACallerWhoHangsUpEndsTheProgramAtOnce) {
    RemoteCall call(false);
    call.fake.keyboard.type(kF10);
    call.fake.keyboard.type_at(5000, "Hi");
    call.fake.line.hang_up_at(8000);
    try {
        door_get_key(call.session);
        ADD_FAILURE() << "the chat went on";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exit_code, 0);
    }
    EXPECT_LE(call.fake.clock.now_ms, 9000);
    // The split chat reports the lost carrier on the sysop's screen, but the line chat ends
    // without that message. The exit code is 0 in both.
    EXPECT_EQ(call.fake.keyboard.transcript.find("Loss of Carrier"), std::string::npos);
}

// --- Pieces ------------------------------------------------------------------------

TEST(RepaintFromBuffer, ControlsInTheSavedCellsGoOutAsBlanks) {
    RemoteCall call(true);
    // 4000 bytes are 25 rows of 80 cells, each a character followed by its attribute. The repaint
    // sends only the first 23 rows, without their last two cells.
    std::vector<uint8_t> buffer(4000);
    for (size_t i = 0; i < buffer.size(); i += 2) {
        buffer[i] = '.';
        buffer[i + 1] = 0x07;
    }
    // Sent as they are, these three cells would form the sequence that moves the caller's cursor
    // up. With the first one sent as a blank, the other two are plain text.
    buffer[0] = 27;  // an ESC glyph left by a sequence the console dropped
    buffer[2] = '[';
    buffer[4] = 'A';
    buffer[7] = 0x1E;  // cell 4 in yellow on blue
    repaint_from_buffer(call.session, buffer);
    std::string expected =
        "\x1b[0;37;40m [A\x1b[0;1;33;44m.\x1b[0;37;40m" + std::string(80 * 23 - 2 - 4, '.');
    EXPECT_TRUE(bytes_equal(expected, call.sent()));
}
