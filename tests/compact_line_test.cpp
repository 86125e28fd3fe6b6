// The compact line (COMPACT YES): whole visits played twice on the same world
// with the same keys, once on the full line and once compact. After every key
// the caller's screen must be the same: for ANSI, both byte streams through
// the door's own ANSI interpreter give the same cells and cursor; for
// RIPscrip, the same picture (rip_screen_model.h), mouse fields and text. The
// sysop's local screen is the same in both. A few literal cases show what is
// left out.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "caller_screen_model.h"
#include "rip_screen_model.h"
#include "terminal/ansi_interpreter.h"
#include "terminal/compact_line.h"
#include "whole_visit.h"

namespace {

namespace fs = std::filesystem;

// What the compact line sends for each piece of the full line, when the door
// then waits.
std::vector<std::string> compacted(const std::vector<std::string>& pieces, bool rip = false) {
    CompactLine line;
    line.set_rip_terminal(rip);
    std::vector<std::string> sent;
    for (const std::string& piece : pieces) {
        std::string out;
        line.take(piece, out);
        line.bring_up_to_date(out);
        sent.push_back(out);
    }
    return sent;
}

TEST(CompactLine, LeavesOutWhatTheCallersScreenAlreadyShows) {
    const std::string blue_yellow = "\x1b[0;1;33;44m";
    std::vector<std::string> sent = compacted({
        blue_yellow + "\x1b[2J\x1b[3;5HAB" + blue_yellow + "\x1b[3;7HC",
        "\x1b[3;5HABC",        // the same again: nothing
        "\x1b[3;5H   ",        // blanks over it: back three and write them
        "\x1b[K",              // cells already blank: nothing
        "\x1b[0;37;40m\r\nx",  // a line end is a move: the shortest one
        "\x1b[0;1;37;44my",    // bright was on before: only the foreground changes
        "\x1b[?7h",            // not modelled: exactly as it came
    });
    const std::vector<std::string> expected = {
        blue_yellow + "\x1b[2J\x1b[3;5HABC",
        "",
        "\x1b[3D   ",
        "",
        "\r\n\x1b[0;37;40mx",
        "\x1b[1;44my",
        "\x1b[?7h",
    };
    ASSERT_EQ(sent.size(), expected.size());
    for (size_t i = 0; i < sent.size(); ++i) EXPECT_TRUE(bytes_equal(expected[i], sent[i])) << i;
}

TEST(CompactLine, RipscripLinesGoWithoutTheirColourFraming) {
    const std::string grey = "\x1b[0;37;40m";
    std::vector<std::string> sent =
        compacted({"\r!|c0F" + grey + "\r\n" + grey + "!|1K" + grey + "\r\n\x1b[0;1;33;40m",
                   "Hi" + grey + "\r\n" + grey, "!x" + grey + "\r\n"},
                  true);
    EXPECT_TRUE(bytes_equal("\r!|c0F\r\n!|1K\r\n", sent[0]));
    // Text keeps its colour, and so does a line feed after it (it may scroll);
    // a line that only begins with "!" is text.
    EXPECT_TRUE(bytes_equal("\x1b[0;1;33;40mHi\r\x1b[0;37;40m\n", sent[1]));
    EXPECT_TRUE(bytes_equal("!x\r\n", sent[2]));
}

// One visit as the caller's line saw it.
struct Visit {
    std::string sent;
    std::vector<size_t> at_keys;  // bytes sent when each key was pressed
    std::string local;            // every byte the sysop's screen was given
};

// The sysop's part in a visit: keys scripted on the local keyboard.
using SysopKeys = std::function<void(FakeKeyboard&, FakeLine&)>;

// `settings`: setting lines for door.cfg besides COMPACT.
Visit play(bool compact, Screen form, const std::function<void(TestWorld&)>& world,
           const std::vector<std::string>& keys, const SysopKeys& sysop = nullptr,
           const std::string& settings = "") {
    DoorSession session(FakePlatform::Options{sysop != nullptr, false, true});
    std::vector<std::string> words = stdio_caller(session, "Wynn Ashford");
    std::string config = session.dir.read("door.cfg") + settings;
    session.dir.write("door.cfg", config + (compact ? "COMPACT YES\n" : ""));
    for (const auto& entry : fs::directory_iterator(shipped_data("game")))
        fs::copy_file(entry.path(), fs::path(session.dir.path()) / entry.path().filename());
    if (form == Screen::kRip) session.fake.line.answer_after("\x1b[!", "RIPSCRIP015410");
    session.fake.line.answer_after("\x1b[6n", "\x1b[24;1R");
    TestWorld saved;
    wynn(saved);
    world(saved);
    session.dir.write("GAMEDAT.MAP", serialise_game(saved.world));
    for (const std::string& k : keys) session.fake.line.key_at_wait(k);
    if (sysop) sysop(session.fake.keyboard, session.fake.line);
    EXPECT_EQ(session.run(words), 0);
    EXPECT_EQ(session.fake.line.sent_at_key_waits.size(), keys.size()) << "every key was read";
    return {session.fake.line.sent, session.fake.line.sent_at_key_waits,
            session.fake.keyboard.transcript};
}

// The caller's screen as the door's ANSI interpreter shows it, on a terminal
// of `rows` rows that showed something else before the call.
struct CallerScreen {
    explicit CallerScreen(int rows) : ansi(screen) {
        for (int row = 1; row <= kScreenRows; ++row)
            for (int column = 1; column <= kScreenColumns; ++column)
                screen.set_cell(column, row, ScreenCell{'#', 0x4E});
        screen.set_window(1, 1, kScreenColumns, rows);
        screen.move_cursor(7, 3);
    }
    TextScreen screen;
    AnsiInterpreter ansi;
};

::testing::AssertionResult same_screens(const CallerScreen& full, const CallerScreen& compact) {
    for (int row = 1; row <= kScreenRows; ++row)
        for (int column = 1; column <= kScreenColumns; ++column) {
            ScreenCell a = full.screen.cell(column, row);
            ScreenCell b = compact.screen.cell(column, row);
            if (a.character != b.character || a.attribute != b.attribute)
                return ::testing::AssertionFailure()
                       << "cell " << column << "," << row << ": full '" << a.character << "' "
                       << int(a.attribute) << ", compact '" << b.character << "' "
                       << int(b.attribute);
        }
    if (full.screen.cursor_column() != compact.screen.cursor_column() ||
        full.screen.cursor_row() != compact.screen.cursor_row())
        return ::testing::AssertionFailure()
               << "cursor: full " << full.screen.cursor_column() << "," << full.screen.cursor_row()
               << ", compact " << compact.screen.cursor_column() << ","
               << compact.screen.cursor_row();
    return ::testing::AssertionSuccess();
}

// After every key (and at the end), on terminals of 24 and 25 rows.
void expect_same_ansi_screens(const Visit& full, const Visit& compact) {
    ASSERT_EQ(full.at_keys.size(), compact.at_keys.size());
    for (int rows : {24, 25}) {
        CallerScreen a(rows), b(rows);
        size_t from_a = 0, from_b = 0;
        for (size_t key = 0; key <= full.at_keys.size(); ++key) {
            size_t to_a = key < full.at_keys.size() ? full.at_keys[key] : full.sent.size();
            size_t to_b = key < compact.at_keys.size() ? compact.at_keys[key] : compact.sent.size();
            a.ansi.write(full.sent.substr(from_a, to_a - from_a));
            b.ansi.write(compact.sent.substr(from_b, to_b - from_b));
            from_a = to_a;
            from_b = to_b;
            ASSERT_TRUE(same_screens(a, b)) << "before key " << key << " on " << rows << " rows";
        }
    }
}

// RIPscrip: at every wait the same picture, pixel by pixel, the same mouse
// fields and the same text, sounds and commands not drawn, in order.
void expect_same_rip_screens(const Visit& full, const Visit& compact) {
    ASSERT_EQ(full.at_keys.size(), compact.at_keys.size());
    RipScreen a, b;
    size_t from_a = 0, from_b = 0;
    for (size_t key = 0; key <= full.at_keys.size(); ++key) {
        size_t to_a = key < full.at_keys.size() ? full.at_keys[key] : full.sent.size();
        size_t to_b = key < compact.at_keys.size() ? compact.at_keys[key] : compact.sent.size();
        a.feed(full.sent.substr(from_a, to_a - from_a));
        b.feed(compact.sent.substr(from_b, to_b - from_b));
        std::string difference = RipScreen::difference(a, b);
        ASSERT_EQ(difference, "") << "before key " << key;
        from_a = to_a;
        from_b = to_b;
    }
}

struct Script {
    const char* name;
    std::function<void(TestWorld&)> world;
    std::vector<std::string> keys;
    SysopKeys sysop = nullptr;
};

// The sysop's split-screen chat at the main menu: lines long enough to wrap
// and to scroll each half, backspaces, then ESC; the caller leaves after it.
void chat_at_the_main_menu(FakeKeyboard& keyboard, FakeLine& line) {
    std::string sysop("\0\x44", 2);  // F10
    for (int i = 0; i < 12; ++i)
        sysop += "the sysop says hello once more " + std::to_string(i) + "\r";
    keyboard.type(sysop + "oops\b\b\b\b");
    keyboard.type_at(60000, "\x1b");
    line.send_at(61000, "L");
}

// Twenty Knights, each two steps south, then the end of the turn.
std::vector<std::string> long_turn_keys() {
    std::vector<std::string> keys = {"G"};
    for (int i = 0; i < 40; ++i) keys.push_back("2");
    keys.push_back(" ");
    keys.push_back("L");
    return keys;
}

// Visits that between them show every kind of screen: the main menu, the
// scoreboard, the instructions, and turns with every kind of order.
std::vector<Script> scripts() {
    return {
        {"menus", [](TestWorld&) {}, {"V", " ", "I", "N", "N", "P", " ", " ", "Q", "x", "L"}},
        {"moves and a battle",
         [](TestWorld& saved) {
             saved.put(20, 20, '.', 'D', 1, 0, 4);
             saved.put(21, 19, '.', 'i', 2);
             for (int x = 15; x < 30; ++x) saved.put(x, 23, '~');
             saved.put(22, 18, 'M');
             saved.put(24, 24, '.', 'k', 1, 0, 2);
         },
         {"G", "6", "8", "x", "2", "4", "1", "3", "S", " ", "L"}},
        {"settlers, a shot and a ship",
         [](TestWorld& saved) {
             saved.put(20, 20, '.', 'S', 1);
             saved.put(10, 10, '.', 'a', 1);
             for (int x = 11; x <= 14; ++x)
                 for (int y = 9; y <= 12; ++y) saved.put(x, y, '~');
             saved.put(12, 10, '~', 'T', 2);
             saved.put(13, 12, '~', 'T', 1);
             saved.put(14, 13, '.', 'i', 1);
         },
         {"G", "F", "6", "6", "T", "x", "L", "3", "B", "S", "U", "I", " ", "L"}},
        {"a long turn of moves",
         [](TestWorld& saved) {
             for (int x = 10; x <= 28; x += 2) {
                 saved.put(x, 30, '.', 'k', 1, 0, 2);
                 saved.put(x, 34, '.', 'k', 1, 0, 2);
             }
         },
         long_turn_keys()},
        {"a chat", [](TestWorld&) {},
         [] {
             std::vector<std::string> keys;
             for (int i = 0; i < 30; ++i)
                 for (char c : "the caller answers at length, word after word\r")
                     if (c != '\0') keys.push_back(std::string(1, c));
             keys.push_back("\b");
             return keys;
         }(),
         chat_at_the_main_menu},
        {"spells and builds",
         [](TestWorld& saved) {
             PlayerSlot& me = saved.player_slot(1);
             me.arcane = 1;
             me.arcane_pool = 60;
             saved.put(20, 20, '.', '-', 1, 30).build = 's';
         },
         {"G", "M", "P", " ", "C", "Y", "S", "A", "Q", " ", "L"}},
    };
}

// A terminal that answers neither query gets plain text: after the queries
// the compact line sends exactly the full line's bytes.
TEST(CompactLine, APlainTerminalGetsTheFullLinesBytes) {
    std::string after_queries[2];
    for (bool compact : {false, true}) {
        DoorSession session(FakePlatform::Options{false, false, true});
        std::vector<std::string> words = stdio_caller(session, "Plain Caller");
        if (compact) session.dir.write("door.cfg", session.dir.read("door.cfg") + "COMPACT YES\n");
        session.fake.line.key_at_wait("N");
        session.fake.line.key_at_wait("y");
        session.fake.line.key_at_wait("L");
        EXPECT_EQ(session.run(words), 0);
        const std::string& sent = session.fake.line.sent;
        after_queries[compact] = sent.substr(sent.find("\x1b[6n"));
    }
    EXPECT_TRUE(bytes_equal(after_queries[0], after_queries[1]));
    EXPECT_NE(after_queries[1].find("force ANSI sequences? [Y/N]"), std::string::npos);
}

// ANSI: the same cells and cursor; RIPscrip: the same picture, fields and text.
TEST(CompactLine, EveryScreenEndsTheSameAfterEveryKey) {
    for (Screen form : {Screen::kAnsi, Screen::kRip})
        for (const Script& script : scripts()) {
            SCOPED_TRACE(std::string(script.name) +
                         (form == Screen::kRip ? ", RIPscrip" : ", ANSI"));
            Visit full = play(false, form, script.world, script.keys, script.sysop);
            Visit compact = play(true, form, script.world, script.keys, script.sysop);
            if (form == Screen::kAnsi) {
                expect_same_ansi_screens(full, compact);
            } else {
                expect_same_rip_screens(full, compact);
            }
            EXPECT_EQ(full.local, compact.local) << "the sysop's screen";
            EXPECT_LT(compact.sent.size(), full.sent.size());
        }
}

// A caller whose terminal shows UTF-8 (CHARSET UTF-8), with the full line and
// compact: after every key its screen, through a UTF-8 terminal, shows what a
// code page 437 terminal shows of the same visit with CHARSET CP437, glyph for
// glyph, colour for colour, the cursor included. The sysop's screen is the same.
TEST(Utf8Caller, EveryScreenIsTheCodePage437ScreenOnAUtf8Terminal) {
    for (const Script& script : scripts()) {
        Visit cp437 =
            play(false, Screen::kAnsi, script.world, script.keys, script.sysop, "CHARSET CP437\n");
        for (bool compact : {false, true}) {
            SCOPED_TRACE(std::string(script.name) + (compact ? ", compact" : ""));
            Visit utf8 = play(compact, Screen::kAnsi, script.world, script.keys, script.sysop,
                              "CHARSET UTF-8\n");
            ASSERT_EQ(cp437.at_keys.size(), utf8.at_keys.size());
            for (int rows : {24, 25}) {
                CallerScreen a(rows), b(rows);
                Utf8Terminal terminal(b.ansi);
                size_t from_a = 0, from_b = 0;
                for (size_t key = 0; key <= cp437.at_keys.size(); ++key) {
                    bool last = key == cp437.at_keys.size();
                    size_t to_a = last ? cp437.sent.size() : cp437.at_keys[key];
                    size_t to_b = last ? utf8.sent.size() : utf8.at_keys[key];
                    a.ansi.write(cp437.sent.substr(from_a, to_a - from_a));
                    terminal.write(utf8.sent.substr(from_b, to_b - from_b));
                    from_a = to_a;
                    from_b = to_b;
                    ASSERT_TRUE(same_screens(a, b)) << "before key " << key << " on " << rows;
                }
                EXPECT_EQ(terminal.malformed, 0);
            }
            EXPECT_EQ(cp437.local, utf8.local) << "the sysop's screen";
        }
    }
    // The main menu's frame, as the caller's terminal gets it.
    Visit utf8 = play(false, Screen::kAnsi, scripts()[0].world, scripts()[0].keys, nullptr,
                      "CHARSET UTF-8\n");
    EXPECT_NE(utf8.sent.find("\u2554\u2550\u2550"), std::string::npos);  // "╔══"
}

}  // namespace
