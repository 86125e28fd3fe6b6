// After the sysop's chat (F10) or shell (Alt+D) the caller's screen comes back:
// an ANSI caller gets the local screen's cells, which are the caller's screen;
// a RIP caller gets the game's own picture drawn again, since the local cells
// hold only the picture's RIPscrip source as text.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "caller_screen_model.h"
#include "door/platform/file_lock.h"
#include "whole_visit.h"

using namespace std::string_literals;

namespace {

const std::string kF10 = "\0\x44"s;
const std::string kAltD = "\0\x20"s;
const std::string kGrey = "\x1b[0;37;40m";

// What the sysop does, and the last bytes the caller gets of it.
struct SysopBreak {
    const char* name;
    std::string keys;
    std::string last_bytes;
};

const SysopBreak kBreaks[] = {
    {"chat", kF10 + "Hi\x1b", "\x1b[1;1HHi"},
    // The shell's message on the strip below the turn screen's panels.
    {"shell", kAltD,
     "\r!|S0100|B008DHR8L|Y00000100|c0E" + kGrey + "\r\n" + kGrey +
         "!|@088EYour sysop has dropped to DOS.....|#" + kGrey + "\r\n" + kGrey + kGrey},
    // The shell from inside the chat goes back to the chat; the picture comes
    // back once, when the chat ends.
    {"shell inside the chat", kF10 + "a" + kAltD + "c\x1b", "\x1b[1;2Hc"},
};

// Wynn's turn with Settlers on (10, 10): the sysop breaks in at their first
// orders, then the caller skips them and ends the turn. Returns every byte
// the caller got.
std::string turn_with_break(Screen form, const std::string& sysop_keys, const std::string& orders,
                            const std::string& repainted) {
    WholeVisit visit(form, "Wynn Ashford", true);
    wynn(visit);
    visit.put(10, 10, '.', 'S', 1);
    visit.save_world();
    visit.session.fake.shell.variables["COMSPEC"] = "/bin/command";
    visit.then("MENU", "G");
    visit.session.fake.keyboard.type_after(orders, sysop_keys);
    // The caller's key comes once the screen is back.
    visit.then(repainted, "S");
    visit.then(form == Screen::kRip ? "<>End Turn<> |#" : "End Turn", " ");
    visit.then("MENU", "L");
    return visit.play();
}

// The outline pixels that show: black is the background.
std::map<RipPicture::Position, int> shown_outline(const RipPicture& picture) {
    std::map<RipPicture::Position, int> shown;
    for (const auto& [pixel, colour] : picture.outline)
        if (colour != 0) shown[pixel] = colour;
    return shown;
}

std::string through_line_of(const std::string& sent, size_t at) {
    size_t line_end = sent.find("\r\n", at);
    return sent.substr(0, line_end == std::string::npos ? std::string::npos : line_end + 2);
}

}  // namespace

// The chat or shell at a RIP caller's first orders: right after it the turn's
// screen is drawn again from a reset, every square of the map window sent as
// the cache knew nothing, and no line of the local console is sent; the
// picture is then what it was before.
TEST(SysopRepaint, RipTurnScreenIsDrawnAgainAfterTheChatOrShell) {
    const std::string orders = "<>Skip Unit<>S|#";
    for (const SysopBreak& sysop : kBreaks) {
        SCOPED_TRACE(sysop.name);
        std::string sent = turn_with_break(Screen::kRip, sysop.keys, orders, "\r!|*");
        size_t first = sent.find(orders);
        size_t repaint = sent.find("\r!|*", first);
        ASSERT_NE(repaint, std::string::npos);
        size_t second = sent.find(orders, repaint);
        ASSERT_NE(second, std::string::npos);
        EXPECT_TRUE(bytes_equal(sysop.last_bytes, sent.substr(repaint - sysop.last_bytes.size(),
                                                              sysop.last_bytes.size())));
        std::string redraw = sent.substr(repaint, second - repaint);
        EXPECT_EQ(occurrences(redraw, ".ICN"), 98);
        EXPECT_NE(redraw.find("!|1I462S00010TW03.ICN"), std::string::npos);
        EXPECT_NE(redraw.find("!|@0K00WYNN ASHFORD|#"), std::string::npos);
        EXPECT_NE(redraw.find("!|@AU50Settlers      |#"), std::string::npos);
        EXPECT_NE(redraw.find("!|R412Q4V3C"), std::string::npos);  // the centre frame

        RipTextCursor cursor;
        cursor.feed(through_line_of(sent, second).substr(repaint));
        EXPECT_EQ(cursor.lowest_row, 0);
        EXPECT_EQ(cursor.shown_text, "");

        RipPicture before, after;
        before.feed(through_line_of(sent, first));
        after.feed(through_line_of(sent, second));
        EXPECT_EQ(after.icons, before.icons);
        EXPECT_EQ(after.texts, before.texts);
        EXPECT_EQ(shown_outline(after), shown_outline(before));
    }
}

// An aim under way: the cursor is part of what comes back, and the aim's
// keys still work after it.
TEST(SysopRepaint, RipAimingCursorComesBack) {
    WholeVisit visit(Screen::kRip, "Wynn Ashford", true);
    wynn(visit);
    visit.put(10, 10, '.', 'a', 1);
    visit.save_world();
    visit.then("MENU", "G");
    visit.then("<>Fire<>F|#", "F");
    visit.then("<>6<>6|#", "6");
    // The step keeps the aim menu as it is: the sysop chats once the cursor
    // stands beside the Archers.
    const std::string cursor_beside = rip_aim_cursor(1, 0);
    visit.session.fake.keyboard.type_after("Aim where?", "");
    visit.session.fake.keyboard.type_after(cursor_beside, kF10 + "\x1b");
    visit.then("\r!|*", "C");
    visit.then("<>OK<>#|#", "#");
    visit.then("<>End Turn<> |#", " ");
    visit.then("MENU", "L");
    std::string sent = visit.play();
    size_t repaint = sent.find("\r!|*", sent.find("Aim where?"));
    ASSERT_NE(repaint, std::string::npos);
    size_t menu = sent.find("<>Cancel<>C|#", repaint);
    ASSERT_NE(menu, std::string::npos);
    RipPicture before, after;
    before.feed(through_line_of(sent, sent.rfind(cursor_beside, repaint)));
    after.feed(through_line_of(sent, menu));
    EXPECT_EQ(after.icons, before.icons);
    EXPECT_EQ(after.texts, before.texts);
    EXPECT_EQ(shown_outline(after), shown_outline(before));
    EXPECT_TRUE(after.outline_whole(175, 98, 205, 120, 15));  // the cursor one square east
    EXPECT_NE(sent.find("!|@8C0UCancelled!|#", menu), std::string::npos);
}

// The main line's full screens come back from their reset (the menu's own
// file starts with it), at a line start: the menu, the scoreboard, the
// instructions and the news with the lines they showed, and the message that
// another player is in the world.
TEST(SysopRepaint, RipFullScreensAreSentAgain) {
    struct Case {
        const char* name;
        const char* keys;     // from the main menu to the screen
        const char* shown;    // the screen's last line before the chat
        std::string redrawn;  // what follows the chat's last bytes
        const char* after;    // and comes again after them
        bool commands_only;   // the page lines of the instructions are text
        bool busy;            // another node holds the game's lock
    };
    const Case cases[] = {
        {"main menu", "", "MENU", "\rMENU\r\n", "MENU", true, false},
        {"scoreboard", "V", "<>Click to Continue<> |#", "\r!|*", "<>Click to Continue<> |#", true,
         false},
        {"instructions", "I", "The last line", "\r!|*", "The last line", false, false},
        {"news", "N", "No news yet.", "\r!|*", "No news yet.", false, false},
        {"busy world", "G", "<>Click to Continue<> |#", "\r!|*", "<>Click to Continue<> |#", true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WholeVisit visit(Screen::kRip, "Wynn Ashford", true);
        visit.save_world();
        visit.session.dir.write("ARKL.TXT", "The first page\r\nThe last line\r\n");
        FileLock other_node;
        std::string error;
        if (c.busy) {
            ASSERT_EQ(other_node.try_lock(visit.session.dir.path() + "/GAMEDAT.LCK", error),
                      FileLock::Result::kLocked);
        }
        if (*c.keys != 0) visit.then("MENU", c.keys);
        visit.session.fake.keyboard.type_after(c.shown, kF10 + "Hi\x1b");
        visit.then("Hi\r", *c.keys == 'I' || *c.keys == 'N' ? "Q"
                           : *c.keys == 'V' || c.busy       ? " "
                                                            : "");
        visit.then("MENU", "L");
        std::string sent = visit.play();
        size_t chat_end = sent.find("\x1b[1;1HHi");
        ASSERT_NE(chat_end, std::string::npos);
        size_t redraw = chat_end + std::string("\x1b[1;1HHi").size();
        EXPECT_EQ(sent.compare(redraw, c.redrawn.size(), c.redrawn), 0)
            << visible(sent.substr(redraw, 40));
        EXPECT_NE(sent.find(c.after, redraw), std::string::npos);
        if (!c.commands_only) continue;
        RipTextCursor cursor;
        cursor.feed(sent.substr(redraw, sent.find(c.after, redraw) - redraw));
        EXPECT_EQ(cursor.lowest_row, 0);
        EXPECT_EQ(cursor.shown_text, "");
    }
}

// An ANSI caller's screen is the local screen: after the chat it is sent back
// as before, cleared and repainted cell by cell, and shows what it showed.
TEST(SysopRepaint, AnsiTurnGetsTheLocalScreenBack) {
    const std::string orders = "kip Unit";
    std::string sent = turn_with_break(Screen::kAnsi, kF10 + "Hi\x1b", orders, "\x1b[10;21H");
    size_t first = sent.find(orders);
    size_t chat_end = sent.find("\x1b[1;1HHi", first);
    ASSERT_NE(chat_end, std::string::npos);
    size_t restored = chat_end + std::string("\x1b[1;1HHi").size();
    // The colour in force, then the clear.
    size_t colour_end = sent.find('m', restored) + 1;
    EXPECT_EQ(sent.compare(colour_end, 7, "\x1b[2J\x1b[H"), 0)
        << visible(sent.substr(restored, 40));
    size_t back = sent.find(" \b\x1b[", restored);
    ASSERT_NE(back, std::string::npos);
    AnsiCallerScreen before(sent.substr(0, sent.find("\x1b[2J", first)));
    AnsiCallerScreen after(sent.substr(0, sent.find('H', back + 3) + 1));
    for (int row = 1; row <= 23; ++row) EXPECT_EQ(after.text(row), before.text(row)) << row;
}
