#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "door/call/program_end.h"
#include "present_fixture.h"
#include "screens/instructions.h"

namespace {

// A page of lines "<name> 1" to "<name> <count>", with the given line end.
std::string page(const std::string& name, int count, const std::string& end = "\r\n") {
    std::string text;
    for (int i = 1; i <= count; ++i) text += name + " " + std::to_string(i) + end;
    return text;
}

std::string ansi_legend() {
    std::string out;
    const char* keys[4][3] = {{"1", "SPC", " Cont"},
                              {"20", "Q", "uit"},
                              {"40", "P", "revious Page"},
                              {"60", "N", "ext Page"}};
    for (auto& k : keys)
        out += at(std::stoi(k[0]), 21) + sgr(15, 0) + "[" + k[1] + "]" + sgr(10, 0) +
               ansi_line(k[2], 10, 0);
    return out;
}

// One showing of twenty lines in ANSI.
std::string ansi_show(const std::vector<std::string>& lines) {
    return ansi_pager_screen(lines);
}

// Lines "<name> from" to "<name> to", at most twenty.
std::vector<std::string> numbered(const std::string& name, int from, int to) {
    std::vector<std::string> lines;
    for (int i = from; i <= to; ++i) lines.push_back(name + " " + std::to_string(i));
    return lines;
}

}  // namespace

TEST(Instructions, PageNames) {
    EXPECT_EQ(instruction_page_name(0), "ARKL.TXT");
    EXPECT_EQ(instruction_page_name(1), "ARK1.TXT");
    EXPECT_EQ(instruction_page_name(12), "ARK12.TXT");
}

TEST(Instructions, ShortPageInAnsiThenQuit) {
    TempDir dir;
    dir.write("ARKL.TXT", "Welcome to Tharnwold\r\n\r\nRule one\r\n");
    CallerOnLine caller(CallerOnLine::Form::kAnsi);
    caller.keys("q");
    show_instructions(caller.session);
    EXPECT_TRUE(bytes_equal(
        "\x1b[2J\x1b[H" + ansi_legend() + ansi_show({"Welcome to Tharnwold", "", "Rule one"}),
        caller.take_sent()));
}

TEST(Instructions, RipFormOverTheBackgroundScreen) {
    TempDir dir;
    dir.write("ARKL.TXT", "First\rSecond\r");
    dir.write("TINS.RIP", "!|*\r\n!|c0F\r\n");
    CallerOnLine caller(CallerOnLine::Form::kRip);
    caller.keys("Q");
    show_instructions(caller.session);
    std::string expected = rip_line("!|*") + rip_line("!|*") + rip_line("!|c0F") +
                           rip_pager_screen({"First", "Second"});
    EXPECT_TRUE(bytes_equal(expected, caller.take_sent()));
}

TEST(Instructions, RipWithoutBackgroundScreenStillSendsTheText) {
    TempDir dir;
    dir.write("ARKL.TXT", "Only line");
    CallerOnLine caller(CallerOnLine::Form::kRip);
    caller.session.call.ansi_mode = true;  // as on a real RIP line
    caller.keys("q");
    show_instructions(caller.session);
    std::string sent = caller.take_sent();
    EXPECT_EQ(sent.find("!|*"), 0u);
    EXPECT_NE(sent.find("!|g0101" + sgr(7, 0) + "\r\n" + sgr(15, 0) + "Only line"),
              std::string::npos)
        << visible(sent);
}

// Space (or ".") walks down a page while it has text below, and never shows
// an empty screen: at the end of a page it turns to the next one, and at the
// end of the last page it closes the book, as that page says (it once showed
// empty screens for every further space).
TEST(Instructions, SpaceAtTheEndOfAPageTurnsToTheNextAndAtTheLastClosesTheBook) {
    TempDir dir;
    dir.write("ARKL.TXT", page("Intro", 30));
    dir.write("ARK1.TXT", page("Moves", 20) + "\r\n\r\n");  // blank lines end it
    CallerOnLine caller(CallerOnLine::Form::kAnsi);
    caller.keys(" . ");
    show_instructions(caller.session);
    EXPECT_TRUE(bytes_equal("\x1b[2J\x1b[H" + ansi_legend() + ansi_show(numbered("Intro", 1, 20)) +
                                ansi_show(numbered("Intro", 21, 30)) +
                                ansi_show(numbered("Moves", 1, 20)),
                            caller.take_sent()));
}

TEST(Instructions, OnlyTheFirstHundredLinesOfEightyCharacters) {
    TempDir dir;
    std::string long_line(100, 'a');
    long_line.replace(79, 2, "ZY");
    dir.write("ARKL.TXT", long_line + "\r\n" + page("Line", 120).substr(page("Line", 1).size()));
    CallerOnLine caller(CallerOnLine::Form::kAnsi);
    caller.keys("     ");
    show_instructions(caller.session);
    std::string expected = "\x1b[2J\x1b[H" + ansi_legend();
    std::vector<std::string> first = numbered("Line", 1, 20);
    first[0] = long_line.substr(0, 80);
    expected += ansi_show(first);
    // Line 101 on is never shown: the fifth space closes the book.
    for (int from = 21; from <= 81; from += 20)
        expected += ansi_show(numbered("Line", from, from + 19));
    EXPECT_TRUE(bytes_equal(expected, caller.take_sent()));
    EXPECT_EQ(first[0].back(), 'Z');
}

TEST(Instructions, LineFeedAndCarriageReturnEndings) {
    TempDir dir;
    dir.write("ARKL.TXT", "one\ntwo\rthree\r\nfour\n\nsix");
    CallerOnLine caller(CallerOnLine::Form::kAnsi);
    caller.keys("Q");
    show_instructions(caller.session);
    EXPECT_TRUE(bytes_equal(
        "\x1b[2J\x1b[H" + ansi_legend() + ansi_show({"one", "two", "three", "four", "", "six"}),
        caller.take_sent()));
}

TEST(Instructions, WithOnlyTheFirstPageNextAndPreviousChangeNothing) {
    TempDir dir;
    dir.write("ARKL.TXT", page("Line", 30));
    CallerOnLine caller(CallerOnLine::Form::kAnsi);
    caller.keys(" nPq");
    show_instructions(caller.session);
    std::string expected = "\x1b[2J\x1b[H" + ansi_legend() + ansi_show(numbered("Line", 1, 20)) +
                           ansi_show(numbered("Line", 21, 30)) +
                           ansi_show(numbered("Line", 21, 30)) +  // N: no next page
                           ansi_show(numbered("Line", 1, 20));    // P: the first page again
    EXPECT_TRUE(bytes_equal(expected, caller.take_sent()));
}

TEST(Instructions, PagesForwardAndBack) {
    TempDir dir;
    dir.write("ARKL.TXT", page("Intro", 3));
    dir.write("ARK1.TXT", page("Moves", 25));
    dir.write("ARK2.TXT", page("Combat", 2, "\n"));
    CallerOnLine caller(CallerOnLine::Form::kAnsi);
    // N to page 1, space, N to page 2 (at its top), N stays, P back to page 1
    // (at its top), P from page 1 to the first page.
    caller.keys("n nnpp");
    caller.keys("q");
    show_instructions(caller.session);
    std::string expected =
        "\x1b[2J\x1b[H" + ansi_legend() + ansi_show(numbered("Intro", 1, 3)) +
        ansi_show(numbered("Moves", 1, 20)) + ansi_show(numbered("Moves", 21, 25)) +
        ansi_show(numbered("Combat", 1, 2)) + ansi_show(numbered("Combat", 1, 2)) +
        ansi_show(numbered("Moves", 1, 20)) + ansi_show(numbered("Intro", 1, 3));
    EXPECT_TRUE(bytes_equal(expected, caller.take_sent()));
}

TEST(Instructions, MissingFirstPageIsARunTimeError) {
    TempDir dir;
    CallerOnLine caller(CallerOnLine::Form::kAnsi);
    try {
        show_instructions(caller.session);
        FAIL() << "the viewer opened without its first page";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exit_code, static_cast<int>(RuntimeError::kInstructionsMissing));
    }
}

TEST(Instructions, PageThatCannotBeReadAfterItsTestIsARunTimeError) {
    TempDir dir;
    dir.write("ARKL.TXT", page("Intro", 1));
    std::filesystem::create_directory("ARK1.TXT");  // opens, but reading it fails
    CallerOnLine caller(CallerOnLine::Form::kAnsi);
    caller.keys("n");
    try {
        show_instructions(caller.session);
        FAIL() << "the unreadable page was taken";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exit_code, static_cast<int>(RuntimeError::kInstructionsMissing));
    }
}
