// The files the game ships: the screens in both forms, the instruction pages,
// the RIPscrip icons, the tools that make them, and what `cmake --install`
// puts where the sysop's guide says.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../tools/icon_format.h"
#include "../tools/screen_source.h"
#include "door/call/config_file.h"
#include "door/call/program_end.h"
#include "door/call/screen_fields.h"
#include "door/io/door_output.h"
#include "present/rip.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

fs::path game_data() {
    return fs::path(THARNWOLD_SOURCE_DIR) / "data" / "game";
}

fs::path built_icons() {
    return fs::path(THARNWOLD_BINARY_DIR) / "icons";
}

// The lines of a file whose lines end in CR LF, as the door splits them. A CR
// or LF anywhere else is reported in `faults`.
std::vector<std::string> crlf_lines(const std::string& bytes, std::vector<std::string>& faults) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos) {
            faults.push_back("the last line has no CR LF");
            end = bytes.size();
        }
        std::string line = bytes.substr(pos, end - pos);
        if (line.find_first_of("\r\n") != std::string::npos)
            faults.push_back("line " + std::to_string(lines.size() + 1) + " holds a bare CR or LF");
        lines.push_back(line);
        pos = end + 2;
    }
    return lines;
}

// What is wrong with an ANSI screen file, followed on a 23-row door window:
// the door sends each line followed by CR LF, so a screen of at most 22 lines
// that starts by clearing the screen leaves the cursor on row 23 at the most.
// Widths count only the characters that show, after the escape sequences.
std::vector<std::string> ansi_screen_faults(const std::string& bytes) {
    std::vector<std::string> faults;
    std::vector<std::string> lines = crlf_lines(bytes, faults);
    if (lines.size() > 22) faults.push_back(std::to_string(lines.size()) + " lines, more than 22");
    if (bytes.rfind("\x1b[0;37;40m\x1b[2J\x1b[1;1H", 0) != 0)
        faults.push_back("does not start by clearing the screen");
    int row = 1, column = 1, saved_row = 1, saved_column = 1;
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        std::string where = "line " + std::to_string(n + 1) + ": ";
        if (line.size() > 255) faults.push_back(where + "longer than the door's 255-byte lines");
        for (size_t i = 0; i < line.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(line[i]);
            if (c >= 32) {
                if (++column > 80) faults.push_back(where + "wider than 79 columns");
                continue;
            }
            if (c != 27 || i + 1 >= line.size() || line[i + 1] != '[') {
                faults.push_back(where + "a control byte outside an escape sequence");
                continue;
            }
            size_t end = i + 2;
            while (end < line.size() &&
                   (std::isdigit(static_cast<unsigned char>(line[end])) || line[end] == ';'))
                ++end;
            if (end >= line.size()) {
                faults.push_back(where + "an unfinished escape sequence");
                break;
            }
            std::vector<int> numbers;
            std::stringstream parameters(line.substr(i + 2, end - i - 2));
            std::string part;
            while (std::getline(parameters, part, ';'))
                numbers.push_back(part.empty() ? 0 : std::stoi(part));
            auto number = [&](size_t k, int fallback) {
                return k < numbers.size() && numbers[k] != 0 ? numbers[k] : fallback;
            };
            switch (line[end]) {
                case 'H':  // cursor position
                case 'f':
                    row = number(0, 1);
                    column = number(1, 1);
                    break;
                case 'A':
                    row -= number(0, 1);
                    break;  // cursor up
                case 'B':
                    row += number(0, 1);
                    break;  // cursor down
                case 'C':
                    column += number(0, 1);
                    break;  // cursor forward
                case 'D':
                    column -= number(0, 1);
                    break;  // cursor back
                case 's':   // save cursor
                    saved_row = row;
                    saved_column = column;
                    break;
                case 'u':  // restore cursor
                    row = saved_row;
                    column = saved_column;
                    break;
                case 'J':  // erase display; ANSI.SYS homes the cursor on 2J
                    if (number(0, 0) == 2) row = column = 1;
                    break;
                case 'K':  // erase line
                case 'm':  // colours
                    break;
                default:
                    faults.push_back(where + "an escape sequence the check does not know");
            }
            if (row < 1 || row > 23 || column < 1 || column > 80)
                faults.push_back(where + "moves the cursor outside rows 1 to 23");
            i = end;
        }
        // The line end the door sends after the line.
        column = 1;
        if (++row > 23) faults.push_back(where + "its line end scrolls the door window");
    }
    return faults;
}

std::string joined(const std::vector<std::string>& faults) {
    std::string text;
    for (const std::string& fault : faults) text += "\n  " + fault;
    return text;
}

// One RIP_BUTTON of a script: the character of its hot key and what it sends.
struct RipButton {
    int hot_key;
    std::string host;
};

// The RIP_BUTTON commands ("!|1U", closed by "|#") of a script.
std::vector<RipButton> rip_buttons(const std::string& script) {
    std::vector<RipButton> buttons;
    size_t pos = 0;
    while ((pos = script.find("|1U", pos)) != std::string::npos) {
        size_t end = script.find("|#", pos);
        std::string command = script.substr(pos + 3, end - pos - 3);
        pos = end;
        // x0 y0 x1 y1 hot-key (two digits each), flags and a reserved digit, text.
        int hot_key = std::stoi(command.substr(8, 2), nullptr, 36);
        std::string text = command.substr(12);
        size_t second = text.find("<>", text.find("<>") + 2);
        buttons.push_back({hot_key, second == std::string::npos ? "" : text.substr(second + 2)});
    }
    return buttons;
}

std::vector<std::string> page_files() {
    std::vector<std::string> pages = {"ARKL.TXT"};
    for (int n = 1; fs::exists(game_data() / ("ARK" + std::to_string(n) + ".TXT")); ++n)
        pages.push_back("ARK" + std::to_string(n) + ".TXT");
    return pages;
}

const std::vector<std::string>& icon_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        char name[8];
        for (int n = 1; n <= 30; ++n) {
            std::snprintf(name, sizeof name, "TW%02d", n);
            all.push_back(name);
        }
        for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}) {
            std::snprintf(name, sizeof name, "TWFL%02d", n);
            all.push_back(name);
        }
        return all;
    }();
    return names;
}

const char* const kScreens[] = {"TW01", "TW02", "TW03", "TW04", "TW05"};

// RIPterm's status bar covers screen rows 336 to 349: what a picture draws
// there is hidden, or hides the bar.
constexpr int kFirstStatusBarRow = 336;

// The source lines of a RIPscrip picture that reach row kFirstStatusBarRow or
// below, by the lowest row each command can touch: a bar, line or rectangle
// its lower y; a circle, oval or polygon its lowest point; a text its top y
// plus the font's height (8 rows a size step for the bitmap font 0, as
// RIPterm draws it 2 to 8 rows below y; at most 12 for the stroke fonts, which
// RIPterm draws up to 11.2 a step below y); a button its y plus the style's
// height and 4 rows of bevel and shadow (seen in RIPterm: a 20-row button at
// y 314 reaches row 338); a text window its last text row.
std::vector<std::string> lines_under_the_status_bar(const std::string& source) {
    std::vector<std::string> faults;
    int font = 0, font_size = 1, button_height = 0;
    for (const std::string& line : screen_source::source_lines(source)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string name;
        in >> name;
        std::vector<int> v;
        for (int n; in >> n;) v.push_back(n);
        int lowest = -1;
        if ((name == "bar" || name == "rect" || name == "line") && v.size() == 4) {
            lowest = std::max(v[1], v[3]);
        } else if (name == "circle" && v.size() == 3) {
            lowest = v[1] + v[2];
        } else if (name == "filled_oval" && v.size() == 4) {
            lowest = v[1] + v[3];
        } else if (name == "poly" || name == "filled_poly") {
            for (size_t i = 1; i < v.size(); i += 2) lowest = std::max(lowest, v[i]);
        } else if (name == "font" && v.size() == 4) {
            font = v[0];
            font_size = v[2];
        } else if (name == "text" && v.size() >= 2) {
            lowest = v[1] + (font == 0 ? 8 : 12) * font_size;
        } else if (name == "button_style" && v.size() >= 2) {
            button_height = v[1];
        } else if (name == "button" && v.size() >= 2) {
            lowest = v[1] + button_height + 4;
        } else if (name == "text_window" && v.size() >= 4) {
            lowest = (v[3] + 1) * 8 - 1;
        }
        if (lowest >= kFirstStatusBarRow) faults.push_back(line);
    }
    return faults;
}

}  // namespace

// The file as the door sends it with TURNS `turns`: each line's fields filled.
static std::string filled(const std::string& bytes, int turns) {
    std::string out;
    size_t from = 0;
    for (size_t end; (end = bytes.find('\r', from)) != std::string::npos; from = end + 1)
        out += fill_screen_fields(bytes.substr(from, end - from), turns) + "\r";
    return out + fill_screen_fields(bytes.substr(from), turns);
}

// Whatever the day's turns, as the door fills the screens in.
TEST(ShippedScreens, AnsiScreensFitTheDoorWindow) {
    for (const char* screen : kScreens) {
        std::string name = std::string(screen) + ".ANS";
        std::string bytes = read_file(game_data() / name);
        ASSERT_FALSE(bytes.empty()) << name;
        for (int turns = 1; turns <= 9; ++turns)
            EXPECT_EQ(joined(ansi_screen_faults(filled(bytes, turns))), "")
                << name << " with TURNS " << turns;
    }
}

TEST(ShippedScreens, TheAnsiCheckCatchesWhatWouldScroll) {
    const std::string clear = "\x1b[0;37;40m\x1b[2J\x1b[1;1H";
    std::string fine = clear + "\x1b[0;1;33;40m" + std::string(79, 'x') + "\r\n";
    EXPECT_EQ(joined(ansi_screen_faults(fine)), "");
    std::string wide = clear + std::string(80, 'x') + "\r\n";
    EXPECT_NE(joined(ansi_screen_faults(wide)), "");
    std::string tall = clear;
    for (int i = 0; i < 23; ++i) tall += "x\r\n";
    EXPECT_NE(joined(ansi_screen_faults(tall)), "");
    EXPECT_NE(joined(ansi_screen_faults(clear + "\x1b[24;1Hx\r\n")), "");
    EXPECT_NE(joined(ansi_screen_faults(clear + "x\n")), "");
}

TEST(ShippedScreens, RipLinesAreCommandsAndButtonsSendTheKeysAScreenTakes) {
    // What each screen's wait accepts; an empty set stands for any key.
    const std::map<std::string, std::string> accepted = {
        {"TW01.RIP", "IGVNL"}, {"TW02.RIP", " "}, {"TW03.RIP", ""},
        {"TW04.RIP", ""},      {"TW05.RIP", ""},  {"TINS.RIP", " .QNP"},
    };
    // The keys that must have a button of their own.
    const std::map<std::string, std::string> offered = {
        {"TW01.RIP", "IGVNL"}, {"TW02.RIP", " "}, {"TW03.RIP", " "},
        {"TW04.RIP", " "},     {"TW05.RIP", " "}, {"TINS.RIP", " QNP"},
    };
    for (const auto& [name, keys] : accepted) {
        std::string bytes = read_file(game_data() / name);
        std::vector<std::string> faults;
        std::vector<std::string> lines = crlf_lines(bytes, faults);
        ASSERT_FALSE(lines.empty()) << name;
        for (const std::string& line : lines) {
            if (line.rfind("!|", 0) != 0) faults.push_back("not a RIPscrip line: " + line);
            if (line.size() > 255) faults.push_back("longer than 255 bytes: " + line);
            // The door ends each line with a colour sequence in ANSI mode; RIPterm
            // drops a polygon whose points are followed by anything but "|".
            bool polygon = line.rfind("!|p", 0) == 0 || line.rfind("!|P", 0) == 0;
            if (polygon && line.substr(line.size() - 2) != "|#")
                faults.push_back("a polygon not closed with |#: " + line);
        }
        std::set<char> sent;
        for (const RipButton& button : rip_buttons(bytes)) {
            std::string sends = button.host + std::string(1, static_cast<char>(button.hot_key));
            for (char c : sends) {
                if (!keys.empty() && keys.find(c) == std::string::npos)
                    faults.push_back(std::string("a button sends '") + c + "'");
            }
            sent.insert(button.host.begin(), button.host.end());
        }
        for (char c : offered.at(name))
            if (sent.count(c) == 0) faults.push_back(std::string("no button sends '") + c + "'");
        EXPECT_EQ(joined(faults), "") << name;
    }
}

TEST(ShippedScreens, InstructionsTextWindowHoldsTwentyLinesOfTheLongestPage) {
    // RIP_TEXT_WINDOW "!|w": x0 y0 x1 y1 in text cells, wrap, font size. The
    // viewer writes rows 1 to 20 from column 1, each followed by CR LF, so the
    // window needs rows 0 to 21 and one column more than the longest line.
    std::string script = read_file(game_data() / "TINS.RIP");
    size_t at = script.find("!|w");
    ASSERT_NE(at, std::string::npos);
    auto field = [&](size_t offset, size_t width) {
        return std::stoi(script.substr(at + 3 + offset, width), nullptr, 36);
    };
    int x0 = field(0, 2), y0 = field(2, 2), x1 = field(4, 2), y1 = field(6, 2);
    int size = field(9, 1);
    // Columns and rows of the text grid of each font size: 8x8, 7x8, 8x14, 7x14, 16x14.
    const int kColumns[] = {80, 91, 80, 91, 40};
    const int kRows[] = {43, 43, 25, 25, 25};
    ASSERT_GE(size, 0);
    ASSERT_LE(size, 4);
    EXPECT_LE(x1, kColumns[size] - 1);
    EXPECT_LE(y1, kRows[size] - 1);
    EXPECT_GE(y1 - y0 + 1, 22);
    size_t longest = 0;
    for (const std::string& page : page_files()) {
        std::vector<std::string> faults;
        for (const std::string& line : crlf_lines(read_file(game_data() / page), faults))
            longest = std::max(longest, line.size());
    }
    EXPECT_GE(x1 - x0 + 1, static_cast<int>(longest) + 1);
}

TEST(ShippedScreens, RipPicturesStayAboveRiptermsStatusBar) {
    fs::path sources = fs::path(THARNWOLD_SOURCE_DIR) / "data" / "screens";
    for (const char* screen : {"TW01", "TW02", "TW03", "TW04", "TW05", "TINS"}) {
        std::string source = read_file(sources / (std::string(screen) + ".rip.txt"));
        ASSERT_FALSE(source.empty()) << screen;
        EXPECT_EQ(joined(lines_under_the_status_bar(source)), "") << screen;
    }
    // What the main menu once drew there: its background, version line and last button.
    const std::string low =
        "bar 0 0 639 349\nfilled_poly 0 300 639 300 0 340\ntext 8 338 Version\n"
        "button_style 150 20 2 42810 3 0 8 15 8 7 0 2 0 7 0\n"
        "button 250 314 L Leave\nbutton 250 310 L Leave\n";
    EXPECT_EQ(lines_under_the_status_bar(low),
              (std::vector<std::string>{"bar 0 0 639 349", "filled_poly 0 300 639 300 0 340",
                                        "text 8 338 Version", "button 250 314 L Leave"}));
}

TEST(ShippedScreens, MadeFilesMatchTheirSources) {
    fs::path sources = fs::path(THARNWOLD_SOURCE_DIR) / "data" / "screens";
    int made = 0;
    for (const auto& entry : fs::directory_iterator(sources)) {
        std::string name = entry.path().filename().string();
        bool ansi = name.size() > 8 && name.substr(name.size() - 8) == ".ans.txt";
        bool rip = name.size() > 8 && name.substr(name.size() - 8) == ".rip.txt";
        if (!ansi && !rip) continue;
        std::string screen = name.substr(0, name.size() - 8) + (ansi ? ".ANS" : ".RIP");
        std::string bytes, error;
        bool ok = ansi ? screen_source::ansi_from_source(read_file(entry.path()), bytes, error)
                       : screen_source::rip_from_source(read_file(entry.path()), bytes, error);
        ASSERT_TRUE(ok) << name << ": " << error;
        EXPECT_TRUE(bytes_equal(bytes, read_file(game_data() / screen)))
            << screen << " is not what " << name
            << " makes; run `cmake --build build --target screens`";
        ++made;
    }
    EXPECT_EQ(made, 11);  // five screens in two forms, and the instructions background
}

TEST(ScreenSource, RipCommandsMakeTheirRipscripLines) {
    struct Case {
        const char* command;
        const char* line;
    };
    const Case cases[] = {
        {"button 300 30 SPACE End Turn", "!|1U8C0U00000W00<>End Turn<> |#"},
        {"button 8 310 Q Quit", "!|1U088M00002900<>Quit<>Q|#"},
        {"button_style 150 20 2 42810 3 0 8 15 8 7 0 2 0 7 0",
         "!|1B460K020X160300080F080700020007000000"},
        {"text 300 0 Post-Move Phase", "!|@8C00Post-Move Phase|#"},
        {"text 10 20 1993", "!|@0A0K1993|#"},
        {"font 4 0 2 0", "!|Y04000200"},
        {"color 15", "!|c0F"},
        {"fill_style 1 0", "!|S0100"},
        {"line_style 0 0 1", "!|=00000001"},
        {"bar 290 0 650 334", "!|B8200I29A"},
        {"rect 145 98 175 120", "!|R412Q4V3C"},
        {"filled_poly 0 0 10 0 10 10", "!|p0300000A000A0A|#"},
        {"text_window 0 4 79 26 0 0", "!|w0004270Q00"},
        {"reset", "!|*"},
        {"kill_mouse", "!|1K"},
        {"no_more", "!|#|#|#"},
    };
    for (const Case& c : cases) {
        std::string line, error;
        EXPECT_TRUE(screen_source::rip_line_from_command(c.command, line, error)) << c.command;
        EXPECT_EQ(line, c.line) << c.command;
    }
    const char* faulty[] = {
        "bar 1 2 3",                 // too few numbers
        "color 1 2",                 // too many
        "color 1296",                // more than two base-36 digits
        "text 1 2 a|b",              // a separator inside the text
        "button 1 2 SPACE Go<>Now",  // the label separator inside the label
        "button 1 2 XY Go",          // a key of two characters
        "filled_poly 1 2 3",         // an odd number of coordinates
        "wobble 1 2",                // no such command
    };
    for (const char* command : faulty) {
        std::string line, error;
        EXPECT_FALSE(screen_source::rip_line_from_command(command, line, error)) << command;
        EXPECT_FALSE(error.empty()) << command;
    }
}

TEST(ScreenSource, AnsiSourceBecomesCodePage437WithTheDoorsColours) {
    std::string out, error;
    ASSERT_TRUE(screen_source::ansi_from_source("# a comment\n{E}╔═{F,1}A{{\nx\n", out, error))
        << error;
    EXPECT_TRUE(
        bytes_equal("\x1b[0;37;40m\x1b[2J\x1b[1;1H\x1b[0;1;33;40m\xc9\xcd\x1b[0;1;37;44mA{\r\n"
                    "x\x1b[0;37;40m\r\n",
                    out));
    // The screens' colours are the door's own sequences.
    for (int foreground = 0; foreground < 16; ++foreground)
        for (int background = 0; background < 8; ++background)
            EXPECT_EQ(screen_source::ansi_colour(foreground, background),
                      ansi_color_sequence(static_cast<uint8_t>(foreground | background << 4)));
    EXPECT_FALSE(screen_source::ansi_from_source("{G}x\n", out, error));    // not a colour
    EXPECT_FALSE(screen_source::ansi_from_source("{1,9}x\n", out, error));  // blinking background
    EXPECT_FALSE(screen_source::ansi_from_source("\xe2\x82\xac\n", out, error));  // no such glyph
    EXPECT_FALSE(screen_source::ansi_from_source("\xc3\n", out, error));          // broken UTF-8
}

TEST(ShippedPages, EveryPageFitsTheViewer) {
    std::vector<std::string> pages = page_files();
    EXPECT_GE(pages.size(), 2u);
    for (const std::string& page : pages) {
        // "three turns" is as long as the day's turns in words get.
        std::string bytes = filled(read_file(game_data() / page), 3);
        std::vector<std::string> faults;
        std::vector<std::string> lines = crlf_lines(bytes, faults);
        if (lines.size() > 100) faults.push_back(std::to_string(lines.size()) + " lines");
        for (size_t n = 0; n < lines.size(); ++n) {
            std::string where = "line " + std::to_string(n + 1) + ": ";
            if (lines[n].size() > 80) faults.push_back(where + "longer than 80 characters");
            // A RIPscrip terminal would take a line that starts with "!" for commands.
            if (!lines[n].empty() && lines[n][0] == '!') faults.push_back(where + "starts with !");
            for (unsigned char c : lines[n])
                if (c < 32 || c == 127) faults.push_back(where + "a control byte");
        }
        EXPECT_EQ(joined(faults), "") << page;
    }
    // The viewer steps page by page, so a gap would hide the pages after it.
    int highest = 0;
    for (const auto& entry : fs::directory_iterator(game_data())) {
        std::string name = entry.path().filename().string();
        if (name.rfind("ARK", 0) == 0 && name != "ARKL.TXT")
            highest = std::max(highest, std::atoi(name.c_str() + 3));
    }
    EXPECT_EQ(highest + 1, static_cast<int>(pages.size()));
}

TEST(IconFormat, TinyImagesEncodeToHandWorkedBytes) {
    IconImage image;
    std::string error;
    // Three by two: white, blue, black over black, red, light blue.
    ASSERT_TRUE(parse_icon_art("# tiny\nF1.\n049\n", image, error)) << error;
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_TRUE(bytes_equal(std::string("\x02\x00\x01\x00"  // width - 1, height - 1
                                        "\x80\x80\x80\xc0"  // row 0: planes 3, 2, 1, 0
                                        "\x20\x40\x00\x20"  // row 1
                                        "\x00",             // the unused byte
                                        13),
                            encode_icon(image)));
    EXPECT_EQ(icon_file_size(3, 2), 13u);
    // Nine wide: each plane row takes two bytes; pixel 8 is the top bit of the second.
    ASSERT_TRUE(parse_icon_art("C00000002\n", image, error)) << error;
    EXPECT_TRUE(bytes_equal(std::string("\x08\x00\x00\x00"
                                        "\x80\x00\x80\x00\x00\x80\x00\x00"
                                        "\x00",
                                        13),
                            encode_icon(image)));
    EXPECT_FALSE(parse_icon_art("12\n123\n", image, error));  // uneven rows
    EXPECT_NE(error.find("line 2"), std::string::npos);
    EXPECT_FALSE(parse_icon_art("1G\n", image, error));  // not a colour
    EXPECT_FALSE(parse_icon_art("# only a comment\n", image, error));
}

TEST(ShippedIcons, EveryIconIsBuiltAndFitsItsPlaceOnTheMap) {
    // A map square is 30 pixels wide and rows lie 20 apart; the picture sits at
    // the square's x, its flag 20 pixels to the right, and the frame around
    // the centre square runs 5 pixels left of the picture, 25 right of it and
    // 2 above the row, so a picture of at most 20 by 18 and a flag of at most
    // 5 by 18 stay clear of each other and of the frame. The compact line
    // knows them by the sizes the game gives it.
    std::vector<RipIconSize> sizes = game_icon_sizes();
    ASSERT_EQ(sizes.size(), icon_names().size());
    for (const std::string& name : icon_names()) {
        fs::path art = fs::path(THARNWOLD_SOURCE_DIR) / "data" / "icons" / (name + ".txt");
        std::string bytes = read_file(built_icons() / (name + ".ICN"));
        ASSERT_GE(bytes.size(), 4u) << name;
        int width = static_cast<uint8_t>(bytes[0]) + 256 * static_cast<uint8_t>(bytes[1]) + 1;
        int height = static_cast<uint8_t>(bytes[2]) + 256 * static_cast<uint8_t>(bytes[3]) + 1;
        EXPECT_EQ(bytes.size(), icon_file_size(width, height)) << name;
        bool flag = name.rfind("TWFL", 0) == 0;
        EXPECT_LE(width, flag ? 5 : 20) << name;
        EXPECT_LE(height, 18) << name;
        auto known = std::find_if(sizes.begin(), sizes.end(),
                                  [&](const RipIconSize& size) { return size.name == name; });
        ASSERT_NE(known, sizes.end()) << name;
        EXPECT_EQ(known->width, width) << name;
        EXPECT_EQ(known->height, height) << name;
        IconImage image;
        std::string error;
        ASSERT_TRUE(parse_icon_art(read_file(art), image, error)) << name << ": " << error;
        EXPECT_TRUE(bytes_equal(encode_icon(image), bytes)) << name;
    }
    int files = 0;
    for (const auto& entry : fs::directory_iterator(built_icons()))
        files += entry.path().extension() == ".ICN";
    EXPECT_EQ(files, static_cast<int>(icon_names().size()));
}

TEST(Install, PutsEveryFileWhereTheProgramAndTheGuideSay) {
    TempDir dir;
    std::string prefix = dir.path() + "/prefix";
    std::string command = std::string("\"") + THARNWOLD_CMAKE_COMMAND + "\" --install \"" +
                          THARNWOLD_BINARY_DIR + "\" --prefix \"" + prefix + "\" >install.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << dir.read("install.log");
    fs::path root = prefix;

    EXPECT_TRUE(fs::exists(root / "bin" / "tharnwold"));
    // The game directory's files, byte for byte as shipped.
    std::vector<std::string> game_files = page_files();
    game_files.push_back("TINS.RIP");
    for (const char* screen : kScreens) {
        game_files.push_back(std::string(screen) + ".ANS");
        game_files.push_back(std::string(screen) + ".RIP");
    }
    for (const std::string& name : game_files)
        EXPECT_TRUE(bytes_equal(read_file(game_data() / name),
                                read_file(root / "share/tharnwold/game" / name)))
            << name;
    for (const std::string& name : icon_names())
        EXPECT_TRUE(fs::exists(root / "share/tharnwold/icons" / (name + ".ICN"))) << name;
    EXPECT_TRUE(fs::exists(root / "share/doc/tharnwold/sysop-guide.md"));
    EXPECT_TRUE(fs::exists(root / "share/doc/tharnwold/README.md"));
    EXPECT_TRUE(fs::exists(root / "share/man/man6/tharnwold.6"));

    // One sample configuration for each BBS type: the five lines, then
    // comments that tell the sysop which lines to edit; the door reads each.
    std::set<BbsType> types;
    for (const auto& entry : fs::directory_iterator(root / "share/tharnwold/samples")) {
        std::string bytes = read_file(entry.path());
        std::istringstream in(bytes);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        ASSERT_GT(lines.size(), 5u) << entry.path();
        BbsType type = bbs_type_from_name(lines[0]);
        EXPECT_NE(type, BbsType::kUnknown) << entry.path();
        types.insert(type);
        EXPECT_FALSE(lines[1].empty()) << entry.path();
        EXPECT_EQ(lines[4].find_first_not_of("0123456789"), std::string::npos) << entry.path();
        for (size_t i = 5; i < lines.size(); ++i) EXPECT_EQ(lines[i][0], ';') << entry.path();
        EXPECT_NE(bytes.find("\n; Edit line 2: "), std::string::npos) << entry.path();

        // As it ships, and with the settings its comments show taken in.
        std::string settings_taken = bytes;
        for (size_t at = 0; (at = settings_taken.find("\n;", at)) != std::string::npos; ++at)
            if (at + 2 < settings_taken.size() && settings_taken[at + 2] >= 'A' &&
                settings_taken[at + 2] <= 'Z')
                settings_taken.erase(at + 1, 1);
        for (const std::string& config : {bytes, settings_taken}) {
            DoorSession session;
            session.dir.write("door.cfg", config);
            session.fake.keyboard.type_after("name: ", "Sysop\r");
            session.fake.keyboard.type_at(20000, std::string("\0\x43", 2));  // F9
            EXPECT_EQ(session.run({"door.cfg", "/L"}), 0);
            EXPECT_TRUE(session.door.error_reports.empty()) << entry.path() << "\n" << config;
        }
        for (const char* setting :
             {"\nTURNS ", "\nPURGE ", "\nSEASON ", "\nRESTART-ON-WIN ", "\nBULLETINS "})
            EXPECT_NE(settings_taken.find(setting), std::string::npos) << entry.path() << setting;
    }
    EXPECT_EQ(types.size(), 8u);

    // The guide names the places it tells the sysop to look in.
    std::string guide = read_file(root / "share/doc/tharnwold/sysop-guide.md");
    for (const char* place :
         {"bin/tharnwold", "share/tharnwold/game/", "share/tharnwold/icons/",
          "share/tharnwold/samples/", "share/doc/tharnwold/", "share/man/man6/tharnwold.6",
          "GAMEDAT.MAP", "EVENTS.DAT", "drop-files.md"})
        EXPECT_NE(guide.find(place), std::string::npos) << place;
}
