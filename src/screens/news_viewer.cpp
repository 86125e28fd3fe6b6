/*
 * Shows the realm's news a screen at a time and, separately, tells a player how many lines have
 * come since an earlier turn. news_viewer_lines flattens entries into one list padded to screen
 * boundaries, and show_news pages through such a list by whole screens, so both depend on
 * kPagerScreenLines. news_since counts the lines newer than a given turn line, and tell_news_since
 * shows that count and reports whether N was pressed. RIP callers get drawn backgrounds with
 * buttons, which a repaint callback restores after an interruption.
 */
#include "screens/news_viewer.h"

#include "door/call/call_info.h"
#include "door/io/door_input.h"
#include "door/io/door_output.h"
#include "door/session.h"
#include "present/rip.h"
#include "screens/text_pager.h"
#include "terminal/pc_colours.h"

namespace {

// A news line uses columns 1 to 79: a character in column 80 makes many
// terminals wrap to the next line at once.
constexpr size_t kNewsLineWidth = 79;
// Each of these keys has a case in show_news; one added here without a case would just show the
// same screen again.
constexpr const char* kKeys = " .Q";

// The viewer's background, as the instructions have theirs: the title bar,
// the text window between two rules, how to move on, and the buttons.
std::vector<std::string> rip_background() {
    // The commands are kept without their leading "!", which the loop at the end puts on each.
    // Order matters: a colour, font or fill style holds for the commands after it, so the title is
    // drawn in colour 6 first and then again in colour 14, two pixels up and left, leaving the
    // first as its shadow. Text rows 4 to 26 cover pixels 32 to 215, between the rules at 29 and
    // 218.
    std::vector<std::string> commands = {
        "|1K",
        fill_style_command(1),
        bar_command(0, 0, 639, 27),
        font_style_command(4, 2),
        color_command(6),
        text_xy_command(12, 2, "Tharnwold"),
        color_command(14),
        text_xy_command(10, 0, "Tharnwold"),
        font_style_command(0, 1),
        color_command(11),
        text_xy_command(400, 10, "News of the Realm"),
        line_style_command(),
        color_command(9),
        line_command(0, 29, 639, 29),
        line_command(0, 218, 639, 218),
        // 80 columns by 23 rows of the 8 by 8 font: the viewer's twenty rows
        // and the row below them lie inside, so nothing scrolls.
        text_window_command(0, 4, 79, 26, TextWrap::kNone, 0),
        color_command(7),
        text_xy_command(40, 238, "The news of the latest turns, the newest first."),
        text_xy_command(40, 254, "SPACE or . shows the next twenty lines."),
        text_xy_command(40, 270, "Q, or SPACE at the end, returns to the main menu."),
    };
    std::vector<std::string> lines;
    for (const std::string& command : commands) lines.push_back("!" + command);
    return lines;
}

void draw_rip_background(Session& session) {
    rip_reset_windows(session);
    for (const std::string& line : rip_background()) door_writeln(session, line);
    rip_button_style(session, ButtonStyle::kTextItems);
    rip_button(session, 166, 310, "Continue", ' ', ' ');
    rip_button(session, 324, 310, "Quit", 'Q', 'Q');
}

// Drawn once, before the key loop, which does not draw it again; row 21 leaves rows 1 to 20 for
// the news.
void draw_ansi_legend(Session& session) {
    door_clear_screen(session);
    ansi_hotkey_label(session, 1, 21, "SPC", " Cont");
    ansi_hotkey_label(session, 20, 21, "Q", "uit");
    door_gotoxy(session, 40, 21);
    door_set_color(session, kYellow, kBlack);
    door_writeln(session, "News of the Realm, the newest first");
}

void show_screen(Session& session, const std::vector<std::string>& lines, size_t offset) {
    show_pager_lines(session, lines, offset, "[SPC] Cont  [Q]uit");
}

// "12 lines of news have come since your last turn."
std::string since_text(const NewsSince& since) {
    std::string count = std::to_string(since.lines);
    // at_least is tested first because the count is then only a lower bound, even when it is 1.
    if (since.at_least)
        return "More than " + count + " lines of news have come since your last turn.";
    if (since.lines == 1) return "1 line of news has come since your last turn.";
    return count + " lines of news have come since your last turn.";
}

constexpr const char* kReadLater = "Read it now, or later with N at the main menu.";

void draw_since_rip(Session& session, const NewsSince& since) {
    rip_reset_windows(session);
    rip_kill_mouse_fields(session);
    rip_font_style(session, 4, 2);
    rip_color(session, kYellow);
    rip_text_xy(session, 20, 60, "News of the Realm");
    rip_font_style(session, 0, 1);
    rip_color(session, kWhite);
    rip_text_xy(session, 20, 120, since_text(since));
    rip_text_xy(session, 20, 140, kReadLater);
    rip_button_style(session, ButtonStyle::kTextItems);
    rip_button(session, 166, 275, "Read the News", 'N', 'N');
    rip_button(session, 324, 275, "Main Menu", ' ', ' ');
}

void draw_since_text(Session& session, const NewsSince& since) {
    door_clear_screen(session);
    door_gotoxy(session, 1, 8);
    door_set_color(session, kYellow, kBlack);
    door_writeln(session, "News of the Realm");
    door_gotoxy(session, 1, 10);
    door_set_color(session, kLightGrey, kBlack);
    door_writeln(session, since_text(since));
    door_gotoxy(session, 1, 11);
    door_writeln(session, kReadLater);
    door_gotoxy(session, 1, 20);
    door_set_color(session, kBrown, kBlack);
    door_write(session, "Press ");
    door_set_color(session, kYellow, kBlack);
    door_write(session, "[N]");
    door_set_color(session, kBrown, kBlack);
    door_writeln(session, " to read it now, any other key for the main menu");
}

}  // namespace

std::vector<std::string> news_viewer_lines(const std::vector<NewsEntry>& news) {
    std::vector<std::string> lines;
    if (news.empty()) lines.push_back("No news yet.");
    const size_t screen = kPagerScreenLines;
    for (const NewsEntry& entry : news) {
        size_t used = lines.size() % screen;
        if (used != 0 && entry.lines.size() <= screen && used + entry.lines.size() > screen)
            lines.resize(lines.size() + screen - used);
        // The cut comes after name_text, so the width counts characters as they are shown.
        for (const std::string& line : entry.lines)
            lines.push_back(name_text(line).substr(0, kNewsLineWidth));
    }
    return lines;
}

void show_news(Session& session, const std::vector<std::string>& news_lines) {
    std::vector<std::string> rip_lines;
    if (session.call.rip_mode)
        for (const std::string& line : news_lines)
            rip_lines.push_back(rip_text_line(line, kNewsLineWidth));
    // The repaint callback below holds references to this list and to offset, so both are declared
    // before it and outlive it.
    const std::vector<std::string>& lines = session.call.rip_mode ? rip_lines : news_lines;
    size_t offset = 0;
    if (session.call.rip_mode) {
        draw_rip_background(session);
    } else if (session.call.ansi_mode) {
        draw_ansi_legend(session);
    }
    // After the sysop's chat or shell a RIP caller gets the viewer again.
    RipScreenRepaint on_screen(session, [&session, &lines, &offset] {
        rip_line_start(session);
        draw_rip_background(session);
        show_screen(session, lines, offset);
    });
    for (;;) {
        show_screen(session, lines, offset);
        switch (wait_for_key_in(session, kKeys)) {
            case ' ':
            case '.':
                // The offset moves only while text lies below, so it stays a multiple of the
                // screen height, as the padding in news_viewer_lines assumes. A blank or "." on
                // the last screen closes the viewer.
                if (!more_below(lines, offset)) return;
                offset += kPagerScreenLines;
                break;
            case 'Q':
                return;
        }
    }
}

// Expects the news newest first. It adds up whole entries until one whose first line equals the
// turn line, which is not counted itself: entries of 3 and 2 lines ahead of it give 5. If the same
// line occurs twice, the newer one ends the count.
NewsSince news_since(const std::vector<NewsEntry>& news, bool whole_log,
                     const std::string& turn_line) {
    // The log holds a name with its control bytes as "?", as a screen shows it.
    const std::string logged = name_text(turn_line);
    NewsSince since;
    for (const NewsEntry& entry : news) {
        if (!entry.lines.empty() && entry.lines.front() == logged) return since;
        since.lines += entry.lines.size();
    }
    // The turn was not found. In a whole log the count covers all the entries given, but in a cut
    // one the turn may lie before the cut, so the count is marked as a minimum.
    since.at_least = !whole_log;
    return since;
}

bool tell_news_since(Session& session, const NewsSince& since) {
    const CallInfo& call = session.call;
    if (call.rip_mode) {
        draw_since_rip(session, since);
    } else {
        draw_since_text(session, since);
    }
    // Lives until the key has been read, so the notice can be redrawn during the wait.
    RipScreenRepaint on_screen(session, [&session, &since] {
        rip_line_start(session);
        draw_since_rip(session, since);
    });
    // door_get_key is not limited to a key list here, so both cases of N are tested and any other
    // key means no.
    int key = door_get_key(session);
    return key == 'N' || key == 'n';
}
