// The sysop's bulletins and web pages, built from a small world of three
// players: the bulletin files against committed golden files, the web pages
// parsed as HTML, and the news log read back newest first.
//
// When a change to the bulletins is meant, regenerate the golden files:
//   THARNWOLD_REGENERATE=1 build/tests/tharnwold_tests --gtest_filter=Bulletins.GoldenFiles

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "door/io/door_output.h"
#include "present_fixture.h"
#include "screens/bulletins.h"
#include "screens/scoreboard.h"
#include "screens/web_pages.h"
#include "state_test_support.h"
#include "sysop_test_support.h"
#include "test_support.h"

namespace {

std::string golden_path(const std::string& name) {
    return std::string(THARNWOLD_SOURCE_DIR) + "/tests/data/bulletins/" + name;
}

// A missing file gives an empty string, so the comparison fails with a difference instead of
// stopping the run.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// A strict reader of the pages as the writer makes them: every tag closed in
// order (or void, or self-closed in the SVG), attribute values quoted, no
// character reference but the five the writer uses, UTF-8 throughout, no
// script of any kind. It keeps the decoded text of every element that has a
// class, by class.
class HtmlCheck {
  public:
    // The whole page is read here. From behind the doctype on, tag and text take turns, each
    // returning the index at which reading goes on. Faults are gathered instead of ending the
    // check, and an element still open at the end is one of them. seen counts start tags, so a
    // second main is a problem just like a missing one.
    explicit HtmlCheck(const std::string& page) : page_(page) {
        check_utf8();
        const std::string doctype = "<!DOCTYPE html>";
        if (page_.compare(0, doctype.size(), doctype) != 0) problem("no doctype");
        size_t at = doctype.size();
        while (at < page_.size()) at = page_[at] == '<' ? tag(at) : text(at);
        if (!open_.empty()) problem("unclosed <" + open_.back().name + ">");
        for (const char* name : {"html", "head", "body", "title", "main"})
            if (seen[name] != 1) problem(std::string("not one <") + name + ">");
    }

    std::vector<std::string> problems;
    // Filled when an element closes, so the order is that of the closing tags. The key is the
    // whole class attribute: two class names in one attribute make one key.
    std::map<std::string, std::vector<std::string>> texts_by_class;
    std::map<std::string, int> seen;

  private:
    // An element whose closing tag has not come yet; its text takes in what its descendants hold.
    struct Open {
        std::string name;
        std::string css_class;
        std::string text;
    };

    void problem(const std::string& what) { problems.push_back(what); }

    void check_utf8() {
        for (size_t i = 0; i < page_.size();) {
            unsigned char c = static_cast<unsigned char>(page_[i]);
            // The high bits of the lead byte give the length: 0xC3 begins with 110, so two bytes.
            // 0x8E begins with 10, fits no pattern and gives 0, which is how a code page byte left
            // unconverted shows up.
            size_t length = c < 0x80         ? 1
                            : (c >> 5) == 6  ? 2
                            : (c >> 4) == 14 ? 3
                            : (c >> 3) == 30 ? 4
                                             : 0;
            if (length == 0 || i + length > page_.size()) return problem("bad UTF-8");
            for (size_t k = 1; k < length; ++k)
                if ((static_cast<unsigned char>(page_[i + k]) >> 6) != 2)
                    return problem("bad UTF-8");
            i += length;
        }
    }

    // Decodes the references of a text or attribute value; any other "&" is a fault.
    std::string decode(const std::string& raw) {
        // Case counts: "&LT;" is not a reference here. A name with those characters must come as
        // "&amp;LT;", which gives "&LT;" in a single pass, as the decoded & is not looked at
        // again.
        static const std::map<std::string, std::string> kReferences = {
            {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}};
        std::string out;
        for (size_t i = 0; i < raw.size();) {
            // In element text only ">" can get here, since text stops at "<"; an attribute value
            // can hold both.
            if (raw[i] == '<' || raw[i] == '>') problem("raw angle bracket in text: " + raw);
            if (raw[i] != '&') {
                out += raw[i++];
                continue;
            }
            size_t end = raw.find(';', i);
            auto found = end == std::string::npos ? kReferences.end()
                                                  : kReferences.find(raw.substr(i, end - i + 1));
            if (found == kReferences.end()) {
                // The & is kept as a plain character, so that the rest of the text is still
                // checked.
                problem("stray & in: " + raw);
                out += raw[i++];
                continue;
            }
            out += found->second;
            i = end + 1;
        }
        return out;
    }

    size_t text(size_t at) {
        size_t end = page_.find('<', at);
        if (end == std::string::npos) end = page_.size();
        std::string decoded = decode(page_.substr(at, end - at));
        // Added to every open element, not just the innermost, so a list gets the text of its
        // items, run together without a separator.
        for (Open& open : open_) open.text += decoded;
        return end;
    }

    size_t tag(size_t at) {
        static const std::set<std::string> kVoid = {"meta", "br", "hr", "img", "link", "input"};
        bool closing = page_.compare(at, 2, "</") == 0;
        size_t i = at + (closing ? 2 : 1);
        std::string name;
        while (i < page_.size() && (std::isalnum(static_cast<unsigned char>(page_[i])) != 0))
            name += page_[i++];
        // Anything but a letter or digit after the bracket ends here, a comment or second doctype
        // included, and reading goes on one character later.
        if (name.empty()) {
            problem("bad tag at " + std::to_string(at));
            return at + 1;
        }
        if (name == "script" || name == "iframe" || name == "object") problem("<" + name + ">");
        if (closing) {
            // A closing tag must match the innermost open element. On a mismatch the stack stays
            // as it is, so a crossed pair is reported here and again as unclosed at the end of the
            // page.
            if (open_.empty() || open_.back().name != name) {
                problem("</" + name + "> closes nothing open");
            } else {
                if (!open_.back().css_class.empty())
                    texts_by_class[open_.back().css_class].push_back(open_.back().text);
                open_.pop_back();
            }
            if (i >= page_.size() || page_[i] != '>') problem("bad closing tag </" + name);
            return i + 1;
        }
        std::string css_class;
        bool self_closed = false;
        // Reads attributes until the tag ends. A tag that cannot be read returns at once and is
        // neither counted in seen nor opened.
        for (;;) {
            while (i < page_.size() && page_[i] == ' ') ++i;
            if (i >= page_.size()) {
                problem("unended tag <" + name);
                return i;
            }
            if (page_[i] == '>') {
                ++i;
                break;
            }
            if (page_.compare(i, 2, "/>") == 0) {
                self_closed = true;
                i += 2;
                break;
            }
            std::string attribute;
            while (i < page_.size() &&
                   (std::isalnum(static_cast<unsigned char>(page_[i])) != 0 || page_[i] == '-'))
                attribute += page_[i++];
            // A name must be followed directly by an equals sign and a double quote; bare,
            // single-quoted and unquoted attributes are refused.
            if (attribute.empty() || page_.compare(i, 2, "=\"") != 0) {
                problem("bad attribute in <" + name);
                return i + 1;
            }
            // rfind from position 0 tests the prefix only, so onclick is caught.
            if (attribute.rfind("on", 0) == 0) problem("event attribute " + attribute);
            size_t end = page_.find('"', i + 2);
            std::string value = decode(page_.substr(i + 2, end - i - 2));
            if (value.find("javascript:") != std::string::npos) problem("script URL");
            if (attribute == "class") css_class = value;
            i = end + 1;
        }
        ++seen[name];
        // CSS may hold ">", which decode would report, so the style text is passed over. The 8 is
        // the length of the closing tag, which is consumed here; style therefore never goes on the
        // stack.
        if (name == "style") {
            size_t end = page_.find("</style>", i);
            if (end == std::string::npos) problem("unclosed style");
            return end == std::string::npos ? page_.size() : end + 8;
        }
        // Void elements have no closing tag; on the stack they would make the next closing tag a
        // mismatch.
        if (!self_closed && kVoid.count(name) == 0) open_.push_back(Open{name, css_class, ""});
        return i;
    }

    // Read only while the constructor runs, so a temporary string may be passed in, as the empty
    // news page below is. A method that used page_ later would need a copy.
    const std::string& page_;
    std::vector<Open> open_;
};

std::string all_problems(const HtmlCheck& check) {
    std::string text;
    for (const std::string& p : check.problems) text += p + "\n";
    return text;
}

std::array<ScoreLine, kPlayerSlots> three_players() {
    return score_lines(three_player_world());
}

}  // namespace

TEST(Bulletins, GoldenFiles) {
    const auto lines = three_players();
    const std::vector<std::pair<std::string, std::string>> files = {
        {"SCORES.ANS", scores_ansi(lines, kBulletinDate)},
        {"SCORES.ASC", scores_text(lines, kBulletinDate)},
        {"SCORES.RIP", scores_rip(lines, kBulletinDate)},
    };
    for (const auto& [name, bytes] : files) {
        // In this mode the files are written and nothing is compared, so the test passes whatever
        // the bytes are.
        if (std::getenv("THARNWOLD_REGENERATE") != nullptr) {
            std::ofstream(golden_path(name), std::ios::binary) << bytes;
            continue;
        }
        EXPECT_TRUE(bytes_equal(read_file(golden_path(name)), bytes)) << name;
    }
}

// What a caller's screen shows of some bytes: each cell's character, and its
// colours where a character shows (a blank shows only its background).
std::vector<std::string> screen_of(const std::string& bytes) {
    Session viewer;
    viewer.screen.set_window(1, 1, 80, 25);
    local_write(viewer, bytes);
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row) {
        std::string cells;
        for (int column = 1; column <= 80; ++column) {
            ScreenCell cell = viewer.screen.cell(column, row);
            // A blank in attribute 0x1F counts as 0x10, so two blanks that differ only in
            // foreground compare equal.
            uint8_t shown = cell.character == ' ' ? cell.attribute & 0xF0 : cell.attribute;
            // Two bytes a cell: a row is 160 bytes, and a column starts at 2 * (column - 1).
            cells += static_cast<char>(cell.character);
            cells += static_cast<char>(shown);
        }
        rows.push_back(cells);
    }
    return rows;
}

// The ANSI bulletin puts the scoreboard in the very cells, in the very
// colours, that the main menu's V shows a caller; only its first row adds the date.
TEST(Bulletins, AnsiBulletinShowsWhatCallersSeeInV) {
    CallerOnLine caller(CallerOnLine::Form::kAnsi);
    caller.world = three_player_world();
    caller.keys(" ");
    show_scoreboard(caller.session, caller.world);
    std::vector<std::string> v = screen_of(caller.take_sent());
    std::vector<std::string> bulletin = screen_of(scores_ansi(three_players(), kBulletinDate));
    for (int row = 2; row <= 14; ++row) EXPECT_EQ(bulletin[row - 1], v[row - 1]) << "row " << row;
    // The first 56 bytes are 28 cells, ahead of the date that only the bulletin shows.
    EXPECT_EQ(bulletin[0].substr(0, 2 * 28), v[0].substr(0, 2 * 28));  // the title
}

// The name is shown as on the caller's line: the escape byte as a mark, and in
// RIPscrip the command characters escaped, so that nothing of it is a command.
TEST(Bulletins, AHostileNameIsShownAsText) {
    const auto lines = three_players();
    std::string ansi = scores_ansi(lines, kBulletinDate);
    std::string text = scores_text(lines, kBulletinDate);
    std::string rip = scores_rip(lines, kBulletinDate);
    EXPECT_NE(ansi.find("<SCRIPT>&LT;|!?[2J"), std::string::npos) << visible(ansi);
    // The search starts at 1 to pass over a clear-screen sequence that opens the bulletin itself;
    // one further on would come from the name.
    EXPECT_EQ(ansi.find("\x1b[2J", 1), std::string::npos) << visible(ansi);
    EXPECT_NE(text.find("<SCRIPT>&LT;|!?[2J"), std::string::npos);
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    EXPECT_NE(rip.find("!|@1E28<SCRIPT>&LT;\\|\\!?[2J|#\r\n"), std::string::npos) << visible(rip);
    EXPECT_EQ(rip.find('\x1b'), std::string::npos);
}

TEST(Bulletins, LatestNewsIsNewestFirstWithEachTurnsEvents) {
    struct Case {
        const char* what;
        std::string log;
        bool whole;
        size_t limit;
        std::vector<std::vector<std::string>> expected;
    };
    const std::string long_line(300, 'X');
    // A line that begins with a blank belongs to the turn above it; another line opens a new
    // entry. Entries come out newest first, but the lines within one keep their log order. In a
    // cut log "s turn." may be half a line and "  orphan" has lost its turn, so both go.
    const std::vector<Case> cases = {
        {"whole log",
         "A is taking his turn.\r\n  An Ogre Rebels!\r\nB is taking his turn.\r\n",
         true,
         10,
         {{"B is taking his turn."}, {"A is taking his turn.", "  An Ogre Rebels!"}}},
        {"a limit keeps the newest", "A\r\nB\r\n  b1\r\nC\r\n", true, 2, {{"C"}, {"B", "  b1"}}},
        {"a cut log drops the cut line and events of a turn before the cut",
         "s turn.\r\n  orphan\r\nB is taking his turn.\r\n  b1\r\n",
         false,
         10,
         {{"B is taking his turn.", "  b1"}}},
        {"LF and CR line ends, no end at the last line, empty lines skipped",
         "A\n  a1\rB\r\n\r\n  b1",
         true,
         10,
         {{"B", "  b1"}, {"A", "  a1"}}},
        {"events before any turn in a whole log are an entry of their own",
         "  lone\r\nA\r\n",
         true,
         10,
         {{"A"}, {"  lone"}}},
        {"a line keeps 255 characters", long_line + "\r\n", true, 10, {{long_line.substr(0, 255)}}},
        {"an empty log", "", true, 10, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<std::string>> got;
        for (const NewsEntry& entry : latest_news(c.log, c.whole, c.limit))
            got.push_back(entry.lines);
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST(Bulletins, NewsTextNewestFirst) {
    auto news = latest_news(kNewsLog, true, kLatestNewsEntries);
    // The bulletin keeps the bytes of the log: 0x8E stays one byte here, where the web pages turn
    // it into the UTF-8 pair C3 84.
    EXPECT_TRUE(bytes_equal(
        "Tharnwold / News of the Realm                              Tuesday, 14 May 2024\r\n"
        "\r\n"
        "BR\x8ENNA is taking his turn.\r\n"
        "<SCRIPT>&LT;|!?[2J is taking his turn.\r\n"
        " A Raze spell has been cast!\r\n"
        "  An Army is Converted!\r\n"
        "ALDRIC THE BOLD is taking his turn.\r\n"
        "  An Ogre Rebels!\r\n",
        news_text(news, kBulletinDate)));
    EXPECT_TRUE(bytes_equal(
        "Tharnwold / News of the Realm                              Tuesday, 14 May 2024\r\n"
        "\r\n"
        "No news yet.\r\n",
        news_text({}, kBulletinDate)));
    // A BBS shows the file to its RIPscrip callers too, whose terminal takes a
    // line that begins with "!" for its commands: such a name comes after a blank.
    EXPECT_TRUE(bytes_equal(
        "Tharnwold / News of the Realm                              Tuesday, 14 May 2024\r\n"
        "\r\n"
        " !|1K|* is taking his turn.\r\n",
        news_text(latest_news("!|1K|* is taking his turn.\r\n", true, kLatestNewsEntries),
                  kBulletinDate)));
}

TEST(Bulletins, DatesOutOfRangeShowAsNumbers) {
    // The fields are year, month, day and weekday, with Sunday as 0, so 2 is Tuesday.
    EXPECT_EQ(date_text(CalendarDate{2024, 5, 14, 2}), "Tuesday, 14 May 2024");
    EXPECT_EQ(date_text(CalendarDate{1993, 9, 18, 6}), "Saturday, 18 September 1993");
    // Month 13 and weekday 9 have no name, so day, month and year come out as plain numbers.
    EXPECT_EQ(date_text(CalendarDate{2024, 13, 40, 9}), "40 13 2024");
    EXPECT_EQ(iso_date_text(CalendarDate{2024, 5, 4, 6}), "2024-05-04");
}

TEST(WebPages, ScoresPageIsWellFormedWithEveryPlayerAndHostileNamesEscaped) {
    std::string page = scores_html(three_players(), kBulletinDate);
    HtmlCheck check(page);
    EXPECT_TRUE(check.problems.empty()) << all_problems(check);
    std::vector<std::string> players = check.texts_by_class["player"];
    std::vector<std::string> expected = {"ALDRIC THE BOLD", "<SCRIPT>&LT;|!?[2J", "BR\xC3\x84NNA"};
    // Three of the ten slots are taken; the other seven show NOT ACTIVE.
    expected.resize(10, "NOT ACTIVE");
    EXPECT_EQ(players, expected);
    EXPECT_EQ(check.texts_by_class["standing"], std::vector<std::string>{"DEFEATED!"});
    EXPECT_EQ(check.texts_by_class["letter"].size(), 10u);
    // The entity of the name shows as the characters it is made of.
    EXPECT_NE(page.find("&lt;SCRIPT&gt;&amp;LT;|!?[2J"), std::string::npos);
    // HtmlCheck knows script in lower case only, so the upper-case tag of the name is looked for
    // in the page itself.
    EXPECT_EQ(page.find("<SCRIPT"), std::string::npos);
    EXPECT_NE(page.find("<time datetime=\"2024-05-14\">Tuesday, 14 May 2024</time>"),
              std::string::npos);
    EXPECT_NE(page.find("name=\"viewport\""), std::string::npos);
}

TEST(WebPages, NewsPageIsWellFormedNewestFirstAndEscaped) {
    std::string page = news_html(latest_news(kNewsLog, true, kLatestNewsEntries), kBulletinDate);
    HtmlCheck check(page);
    EXPECT_TRUE(check.problems.empty()) << all_problems(check);
    EXPECT_EQ(check.texts_by_class["turn"],
              (std::vector<std::string>{"BR\xC3\x84NNA is taking his turn.",
                                        "<SCRIPT>&LT;|!?[2J is taking his turn.",
                                        "ALDRIC THE BOLD is taking his turn."}));
    // Three turns but two entries: a turn without events makes no such element.
    EXPECT_EQ(check.texts_by_class["events"],
              (std::vector<std::string>{"A Raze spell has been cast!An Army is Converted!",
                                        "An Ogre Rebels!"}));
    HtmlCheck empty(news_html({}, kBulletinDate));
    EXPECT_TRUE(empty.problems.empty()) << all_problems(empty);
}

// Every byte a drop file or a news line may hold becomes text.
TEST(WebPages, EveryByteIsTextInHtml) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
    // The least page HtmlCheck accepts without a problem: the doctype and one each of html, head,
    // title, body and main.
    std::string page =
        "<!DOCTYPE html><html><head><title>t</title></head><body><main><p class=\"t\">" +
        html_text(all) + "</p></main></body></html>";
    HtmlCheck check(page);
    EXPECT_TRUE(check.problems.empty()) << all_problems(check);
    std::string shown = check.texts_by_class["t"].at(0);
    // Bytes 0 to 31 come out as "?", and the 95 from 32 to 126 read back as they were, the markup
    // characters by way of references. From 128 on, the UTF-8 check above covers the whole range,
    // and 0xE1, the sharp s of code page 437, is the one value compared.
    EXPECT_EQ(shown.substr(0, 32), std::string(32, '?'));
    EXPECT_EQ(shown.substr(32, 95), all.substr(32, 95));
    EXPECT_EQ(html_text("\x7f\xe1"), "?\xC3\x9F");
}

// The flags on the page have the colours of the flag icons the map shows.
TEST(WebPages, FlagsHaveTheIconsColours) {
    for (int slot = 1; slot <= kPlayerSlots; ++slot) {
        char name[32];
        std::snprintf(name, sizeof name, "/data/icons/TWFL%02d.txt", slot);
        std::istringstream icon(read_file(std::string(THARNWOLD_SOURCE_DIR) + name));
        std::vector<std::string> rows;
        // Empty lines and lines that begin with "#" are not rows of the picture.
        for (std::string row; std::getline(icon, row);)
            if (!row.empty() && row[0] != '#') rows.push_back(row);
        ASSERT_GE(rows.size(), 8u) << name;
        std::array<int, 7> cloth{};
        // The colours are the third character of rows 1 to 7, one hex digit each, so c gives 12.
        // Row 0 is skipped, hence the 8 rows asked for above.
        for (int r = 0; r < 7; ++r) cloth[r] = std::stoi(rows[r + 1].substr(2, 1), nullptr, 16);
        EXPECT_EQ(flag_cloth_colors(slot), cloth) << name;
    }
}

// A save file may hold anything in any field: every bulletin and page still
// comes out, the pages well-formed.
TEST(Bulletins, OutOfRangeFieldsGiveAPage) {
    const auto lines = score_lines(every_field_state());
    const CalendarDate odd{-5, 0, 99, -1};
    EXPECT_FALSE(scores_ansi(lines, odd).empty());
    EXPECT_FALSE(scores_text(lines, odd).empty());
    EXPECT_FALSE(scores_rip(lines, odd).empty());
    // The log here is 500 zero bytes with no line end, passed as one cut from a longer log.
    for (const std::string& page :
         {scores_html(lines, odd), news_html(latest_news(std::string(500, '\0'), false, 5), odd)}) {
        HtmlCheck check(page);
        EXPECT_TRUE(check.problems.empty()) << all_problems(check);
    }
}
