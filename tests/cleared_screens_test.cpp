// Every screen the door clears must come out the same on a terminal that does
// not home the cursor on ESC [2J and takes a form feed as a line feed: the
// caller's screen on such a terminal, followed byte by byte, must match the
// local screen each time the door shows it.

#include <gtest/gtest.h>

#include <string>

#include "door/door_startup.h"
#include "door/platform/platform.h"
#include "main/main_line.h"
#include "test_support.h"
#include "xterm_model.h"

using namespace std::string_literals;

namespace {

// At every refresh of the local display, the caller's bytes sent so far are
// fed to the model and its rows 1-23 (the door window) compared with the
// local screen's; the first difference is kept.
class ComparingDisplay : public FakeDisplay {
  public:
    explicit ComparingDisplay(const FakeLine& line) : line_(line) {}
    void refresh(const TextScreen& screen) override {
        FakeDisplay::refresh(screen);
        model.feed(line_.sent.substr(fed_));
        fed_ = line_.sent.size();
        ++comparisons;
        // While the sysop's shell runs, only the local screen has its message;
        // while the door waits for the answer to its UTF-8 test, only the
        // caller's screen has the test character.
        auto first = screen.row_text(1);
        if (std::string(first.begin(), first.end()).rfind("Type EXIT", 0) == 0) return;
        if (line_.sent.ends_with(kUtf8Test)) return;
        if (!first_difference.empty()) return;
        for (int row = 1; row <= 23; ++row) {
            auto text = screen.row_text(row);
            std::string local(text.begin(), text.end());
            if (local != model.row(row)) {
                first_difference = "row " + std::to_string(row) + " after " + std::to_string(fed_) +
                                   " bytes\n  local: " + visible(local) +
                                   "\n  xterm: " + visible(model.row(row));
                return;
            }
        }
    }
    XtermModel model;
    std::string first_difference;
    int comparisons = 0;

  private:
    const FakeLine& line_;
    size_t fed_ = 0;
};

const std::string kF10 = "\0\x44"s;
const std::string kAltD = "\0\x20"s;

TEST(ClearedScreens, AnXtermShowsWhatTheLocalScreenShows) {
    DoorSession session(FakePlatform::Options{true, true, true});
    std::vector<std::string> words = stdio_caller(session, "Wynn Ashford");
    session.dir.write("TW01.ANS", "\x1b[5;10H[I] [G] [V] [L] MENU\r\n");
    session.dir.write("ARKL.TXT", "The first page\r\nof the book\r\n");
    FakeLine& line = session.fake.line;
    FakeKeyboard& keyboard = session.fake.keyboard;
    line.answer_after("\x1b[6n", "\x1b[12;1R");
    // Each key comes ten seconds after the one before, so the door waits for
    // it, and shows the screen, at every prompt.
    int64_t at = 60000;
    auto caller = [&](const std::string& keys) { line.send_at(at += 10000, keys); };
    auto sysop = [&](const std::string& keys) { keyboard.type_at(at += 10000, keys); };
    caller("V");  // the scoreboard
    caller(" ");
    caller("I");  // the instructions
    caller("Q");
    caller("G");  // a turn: its screen is cleared
    sysop(kF10);  // the split chat clears the screen
    sysop("Hi");
    sysop("\x1b");  // the chat ends: the turn screen is sent again
    caller("S");
    caller(" ");
    sysop(kAltD);  // the shell: the menu is sent again
    caller("L");

    session.fake.install();
    ComparingDisplay display(line);
    platform.display = &display;
    EXPECT_EQ(
        run_door(session.door, words,
                 [&](Session& call) { tharnwold_main_line(call, session.world, session.dice); }),
        0);
    platform.display = nullptr;

    EXPECT_EQ(display.first_difference, "");
    EXPECT_GT(display.comparisons, 10);
    EXPECT_EQ(session.fake.shell.programs_run.size(), 1u);
    EXPECT_NE(line.sent.find("Chat Mode"), std::string::npos);
}

}  // namespace
