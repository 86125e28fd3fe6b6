#include "screens/bulletins.h"

#include <array>
#include <cstdio>

#include "door/call/text_convert.h"
#include "door/io/door_output.h"
#include "present/rip.h"
#include "present/titles.h"

namespace {

// A bulletin line uses columns 1..79: a character in column 80 makes many
// terminals wrap to the next line at once.
constexpr int kLastColumn = 79;
constexpr size_t kNewsLineLimit = 255;

constexpr auto kMonths =
    std::to_array<const char*>({"January", "February", "March", "April", "May", "June", "July",
                                "August", "September", "October", "November", "December"});
static_assert(kMonths.size() == 12);
constexpr auto kWeekdays = std::to_array<const char*>(
    {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"});
static_assert(kWeekdays.size() == 7);

// One line of a text bulletin: texts placed at columns, with colours when
// the bulletin is in ANSI (a plain-text bulletin gets the same layout).
class BulletinLine {
  public:
    explicit BulletinLine(bool colour) : colour_(colour) {}

    void color(int foreground, int background) {
        if (colour_)
            bytes_ += ansi_color_sequence(static_cast<uint8_t>(foreground | (background << 4)));
    }
    // Blanks in the current colours up to `column` (1-based).
    void move_to(int column) {
        while (width_ + 1 < column) add(' ');
    }
    // The text at `column`, cut at the last column.
    void at(int column, const std::string& text) {
        move_to(column);
        for (char c : text) add(c);
    }
    std::string finish() const { return bytes_ + "\r\n"; }

  private:
    void add(char c) {
        if (width_ >= kLastColumn) return;
        bytes_ += c;
        ++width_;
    }

    bool colour_;
    std::string bytes_;
    int width_ = 0;
};

// The heading line: the title at the left, the date at the right.
std::string heading_line(bool colour, const std::string& title, const CalendarDate& date) {
    BulletinLine line(colour);
    std::string when = date_text(date);
    line.color(14, 0);
    line.at(1, title);
    line.color(6, 0);
    line.at(kLastColumn + 1 - static_cast<int>(when.size()), when);
    return line.finish();
}

// The scoreboard's headings in text, in the columns the main menu's V puts them.
std::string score_headings(bool colour) {
    BulletinLine headings(colour);
    headings.color(6, 0);
    headings.at(3, "Army");
    headings.at(kScoreNameColumn, "Player");
    headings.at(30, "Cities");
    headings.at(37, "Armies");
    headings.at(44, "Social");
    headings.at(56, "Military");
    headings.at(68, "Arkyn");
    return headings.finish();
}

// A slot's line of the scoreboard in text, in V's columns.
std::string score_text_line(const ScoreLine& score, bool colour) {
    BulletinLine line(colour);
    line.move_to(3);
    line.color(15, 3);
    line.at(3, std::string(1, static_cast<char>('A' + score.slot - 1)));
    line.color(6, 0);
    switch (score.kind) {
        case ScoreLine::Kind::kNotActive:
            line.at(kScoreNameColumn, "NOT ACTIVE");
            break;
        case ScoreLine::Kind::kDefeated:
            line.at(kScoreNameColumn, name_text(score.name));
            line.at(30, "DEFEATED!");
            break;
        case ScoreLine::Kind::kFull:
            line.at(kScoreNameColumn, name_text(score.name));
            line.at(30, int_to_string(score.cities));
            line.at(37, int_to_string(score.armies));
            line.at(44, score.social_title);
            line.at(56, score.military_title);
            line.at(68, score.arkyn_title);
            break;
    }
    return line.finish();
}

// The scoreboard in text, in the cells the main menu's V puts it: the title
// on row 1, the headings on row 3, slot n on row n + 4.
std::string scores_in_text(const std::array<ScoreLine, kPlayerSlots>& lines,
                           const CalendarDate& date, bool colour) {
    std::string out = heading_line(colour, "Tharnwold / Current Scenario", date) + "\r\n";
    out += score_headings(colour) + "\r\n";
    for (const ScoreLine& score : lines) out += score_text_line(score, colour);
    return out;
}

// The hall of fame in text: the games that ended, the latest first, each a
// line of its days and how it ended, then its players in the scoreboard's
// columns.
std::string hall_in_text(const std::vector<HallRecord>& records, const CalendarDate& date,
                         bool colour) {
    std::string out = heading_line(colour, "Tharnwold / Hall of Fame", date) + "\r\n";
    if (records.empty()) {
        BulletinLine line(colour);
        line.color(6, 0);
        line.at(1, "No game has ended yet.");
        return out + line.finish();
    }
    out += score_headings(colour);
    for (const HallRecord& record : latest_games(records)) {
        BulletinLine title(colour);
        title.color(14, 0);
        title.at(1, hall_game_title(record));
        out += "\r\n" + title.finish();
        for (const HallPlayer& player : record.players)
            out += score_text_line(score_line_of(player), colour);
        if (record.players.empty()) {
            BulletinLine nobody(colour);
            nobody.color(6, 0);
            nobody.at(kScoreNameColumn, "No one held a settlement.");
            out += nobody.finish();
        }
    }
    return out;
}

void add_entry_line(std::vector<NewsEntry>& entries, const std::string& line) {
    if (line.empty()) return;
    // A line that starts with a blank belongs to the turn above it.
    if (line[0] != ' ' || entries.empty()) entries.emplace_back();
    entries.back().lines.push_back(line);
}

}  // namespace

ScoreLine score_line_of(const HallPlayer& player) {
    ScoreLine line;
    line.kind = ScoreLine::Kind::kFull;
    line.slot = player.seat;
    line.name = player.name;
    line.cities = player.settlements;
    line.armies = player.units;
    line.social_title = science_title(Science::kSocial, player.social, TitleFor::kScoreboard);
    line.military_title = science_title(Science::kMilitary, player.military, TitleFor::kScoreboard);
    line.arkyn_title = science_title(Science::kArkyn, player.arcane, TitleFor::kScoreboard);
    return line;
}

std::vector<HallRecord> latest_games(const std::vector<HallRecord>& records) {
    std::vector<HallRecord> latest;
    for (size_t i = records.size(); i > 0 && latest.size() < kHallGamesShown; --i)
        latest.push_back(records[i - 1]);
    return latest;
}

std::string hall_game_title(const HallRecord& record) {
    std::string days = record.begun ? iso_date_text(*record.begun) + " to " : "Until ";
    days += iso_date_text(record.ended);
    switch (record.end) {
        case HallRecord::End::kWon:
            return days + ": won by";
        case HallRecord::End::kSeason:
            return days + ": the season is over; its leaders";
        case HallRecord::End::kNewGame:
            break;
    }
    return days + ": ended by the sysop; its leaders";
}

std::vector<NewsEntry> latest_news(const std::string& log, bool whole_log, size_t limit) {
    std::vector<NewsEntry> entries;
    size_t at = 0;
    if (!whole_log) {
        // The first line may have been cut; the event lines after it belong
        // to a turn whose line lies before the cut.
        while (at < log.size() && log[at] != '\r' && log[at] != '\n') ++at;
    }
    bool seen_turn = whole_log;
    while (at < log.size()) {
        size_t end = at;
        while (end < log.size() && log[end] != '\r' && log[end] != '\n') ++end;
        std::string line = log.substr(at, end - at < kNewsLineLimit ? end - at : kNewsLineLimit);
        if (!line.empty() && line[0] != ' ') seen_turn = true;
        if (seen_turn) add_entry_line(entries, line);
        at = end;
        if (at < log.size() && log[at] == '\r') ++at;
        if (at < log.size() && log[at] == '\n') ++at;
    }
    std::vector<NewsEntry> newest_first;
    for (size_t i = entries.size(); i > 0 && newest_first.size() < limit; --i)
        newest_first.push_back(entries[i - 1]);
    return newest_first;
}

std::string date_text(const CalendarDate& date) {
    std::string text;
    if (date.day_of_week >= 0 && date.day_of_week < static_cast<int>(kWeekdays.size()))
        text = std::string(kWeekdays[date.day_of_week]) + ", ";
    text += int_to_string(date.day) + " ";
    if (date.month >= 1 && date.month <= static_cast<int>(kMonths.size())) {
        text += kMonths[date.month - 1];
    } else {
        text += int_to_string(date.month);
    }
    return text + " " + int_to_string(date.year);
}

std::string scores_ansi(const std::array<ScoreLine, kPlayerSlots>& lines,
                        const CalendarDate& date) {
    // The door's clear screen (which homes the cursor too), and grey on black
    // again at the end for whatever the BBS shows next.
    return kAnsiClearScreen + scores_in_text(lines, date, true) + ansi_color_sequence(7);
}

std::string scores_text(const std::array<ScoreLine, kPlayerSlots>& lines,
                        const CalendarDate& date) {
    return scores_in_text(lines, date, false);
}

std::string scores_rip(const std::array<ScoreLine, kPlayerSlots>& lines, const CalendarDate& date) {
    // A lone CR first: the BBS may leave its cursor in the middle of a line,
    // and "!|" starts a command only at the start of one.
    std::string out = "\r";
    auto add = [&out](const std::string& line) { out += line + "\r\n"; };
    for (const std::string& line : scoreboard_rip_opening()) add(line);
    add("!" + text_xy_command(10, 4, "Tharnwold / Current Scenario"));
    for (const std::string& line : scoreboard_rip_table(lines)) add(line);
    // The date in the table's font, at the right of the title.
    std::string when = date_text(date);
    add("!" + color_command(6));
    add("!" + text_xy_command(630 - 8 * static_cast<int>(when.size()), 10, when));
    // Whatever text the BBS sends next (its pause prompt) goes below the
    // table, not over the title: the text window is rows 32 to 41.
    add("!" + text_window_command(0, 32, 79, 41, TextWrap::kWrap, 0));
    return out;
}

std::string hall_ansi(const std::vector<HallRecord>& records, const CalendarDate& date) {
    return kAnsiClearScreen + hall_in_text(records, date, true) + ansi_color_sequence(7);
}

std::string hall_text(const std::vector<HallRecord>& records, const CalendarDate& date) {
    return hall_in_text(records, date, false);
}

std::string news_text(const std::vector<NewsEntry>& news, const CalendarDate& date) {
    std::string out = heading_line(false, "Tharnwold / News of the Realm", date) + "\r\n";
    if (news.empty()) out += "No news yet.\r\n";
    for (const NewsEntry& entry : news)
        for (const std::string& text : entry.lines) {
            // A BBS sends the file to RIPscrip callers as well, and RIPterm
            // takes a line that begins with "!" (a player's name) for commands.
            BulletinLine line(false);
            line.at(text.rfind('!', 0) == 0 ? 2 : 1, name_text(text));
            out += line.finish();
        }
    return out;
}
