/*
 * Builds the three pages as strings, leaving the writing of files to the caller. Each page is put
 * together in the same order: page_start, heading, the page's own content, links to the other two
 * pages, page_end. The scores and the hall of fame share the table code, the hall turning its
 * players into score lines first. The small helpers insert text as it stands, so names, news and
 * game titles pass through html_text before they reach them.
 */
#include "screens/web_pages.h"

#include "door/call/text_convert.h"
#include "terminal/cp437.h"

namespace {

// The sixteen PC colours as the EGA shows them.
constexpr auto kPcColours = std::to_array<const char*>(
    {"#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
     "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"});
// The array takes its size from its list, so a colour added or lost stops the build here.
static_assert(kPcColours.size() == 16);

// The flag icons' cloth, seven rows a flag: one colour for slots 1 to 8, red
// and white stripes for slot 9, blue with a yellow band for slot 10.
constexpr std::array<std::array<int, 7>, kPlayerSlots> kFlagCloth = {{
    {12, 12, 12, 12, 12, 12, 12},
    {9, 9, 9, 9, 9, 9, 9},
    {14, 14, 14, 14, 14, 14, 14},
    {10, 10, 10, 10, 10, 10, 10},
    {13, 13, 13, 13, 13, 13, 13},
    {11, 11, 11, 11, 11, 11, 11},
    {15, 15, 15, 15, 15, 15, 15},
    {6, 6, 6, 6, 6, 6, 6},
    {4, 15, 4, 15, 4, 15, 4},
    {1, 1, 14, 14, 14, 1, 1},
}};
// Every cloth colour is one of the sixteen.
static_assert([] {
    // Checked while compiling, which lets flag_svg use a cloth colour as an index without a test
    // of its own.
    for (const auto& flag : kFlagCloth)
        for (int colour : flag)
            if (colour < 0 || colour >= static_cast<int>(kPcColours.size())) return false;
    return true;
}());

// Shared by both pages: dark like the caller's screen, in the game's
// colours, and on a narrow screen the table's rows become cards.
constexpr const char* kStyle = R"(:root{color-scheme:dark}
body{margin:0;background:#000;color:#aaaaaa;font:16px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,sans-serif}
main{max-width:54rem;margin:0 auto;padding:1rem}
h1{color:#ffff55;font-size:1.5rem;line-height:1.2;margin:.5rem 0 .25rem}
h2{color:#ffff55;font-size:1.1rem;font-weight:normal;margin:1.25rem 0 .25rem}
p.date{margin:0 0 1rem}
a{color:#55ffff}
table{border-collapse:collapse;width:100%}
th{color:#ffaa55;text-align:left;padding:.35rem .5rem;border-bottom:2px solid #aa5500}
th.count{text-align:right}
td{padding:.35rem .5rem;border-bottom:1px solid #333;vertical-align:middle}
td.mark{white-space:nowrap;width:1%}
svg.flag{vertical-align:middle}
span.letter{display:inline-block;min-width:1.3em;text-align:center;margin-left:.35rem;background:#00aaaa;color:#ffffff;font-weight:bold}
td.player{color:#ffffff;font-weight:bold;overflow-wrap:anywhere}
td.count{text-align:right;font-variant-numeric:tabular-nums}
tr.free td.player{color:#aa5500;font-weight:normal}
td.standing{color:#ff5555;font-weight:bold}
ol.news{list-style:none;margin:0;padding:0}
ol.news>li{border-bottom:1px solid #333;padding:.4rem 0}
p.turn{margin:0;color:#ffffff;overflow-wrap:anywhere}
ul.events{margin:.2rem 0 0;padding-left:1.5rem;overflow-wrap:anywhere}
nav{margin:1.25rem 0}
@media (max-width:40rem){
thead{display:none}
table,tbody,td{display:block}
tr{display:grid;grid-template-columns:auto 1fr;column-gap:.5rem;border:1px solid #333;margin:0 0 .75rem;padding:.5rem}
td{border:0;padding:.1rem 0}
td.mark{width:auto}
td.count{text-align:left}
td[data-label],td.standing{grid-column:1/-1}
td[data-label]::before{content:attr(data-label) ": ";color:#ffaa55}
}
)";

// Leaves the main, body and html elements open for page_end to close. The title goes in unescaped,
// so it must already be HTML text.
std::string page_start(const std::string& title) {
    return "<!DOCTYPE html>\n"
           "<html lang=\"en\">\n"
           "<head>\n"
           "<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           // Nothing but the page's own style may run or load.
           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
           "style-src 'unsafe-inline'\">\n"
           "<title>" +
           title + "</title>\n<style>\n" + kStyle +
           "</style>\n"
           "</head>\n"
           "<body>\n"
           "<main>\n";
}

std::string page_end() {
    return "</main>\n</body>\n</html>\n";
}

// Writes the date twice: the ISO form for programs, in the attribute, and date_text's form for the
// reader. The title and the words before the date are inserted as they are.
std::string heading(const std::string& title, const std::string& what, const CalendarDate& date) {
    return "<h1>" + title + "</h1>\n<p class=\"date\">" + what + " <time datetime=\"" +
           iso_date_text(date) + "\">" + html_text(date_text(date)) + "</time></p>\n";
}

// The flag as the map shows it: a grey pole with a yellow knob and the
// seven rows of cloth.
std::string flag_svg(int slot) {
    // The drawing is 13 units wide and 18 high: the pole takes column 1, with its knob in row 0,
    // and the cloth columns 2 to 12. It is hidden from screen readers, since the letter beside it
    // already tells the slot.
    std::string svg =
        "<svg class=\"flag\" viewBox=\"0 0 13 18\" width=\"20\" height=\"28\" "
        "shape-rendering=\"crispEdges\" aria-hidden=\"true\">"
        "<rect x=\"1\" y=\"0\" width=\"1\" height=\"1\" fill=\"#ffff55\"/>"
        "<rect x=\"1\" y=\"1\" width=\"1\" height=\"17\" fill=\"#aaaaaa\"/>";
    // Cloth row 0 is drawn at y 1, just below the knob, and row 6 at y 7; the pole goes on down to
    // y 17.
    const std::array<int, 7> cloth = flag_cloth_colors(slot);
    for (int row = 0; row < 7; ++row)
        svg += "<rect x=\"2\" y=\"" + int_to_string(row + 1) +
               "\" width=\"11\" height=\"1\" fill=\"" + kPcColours[cloth[row]] + "\"/>";
    return svg + "</svg>";
}

// The text is inserted unescaped because the mark cell passes markup. A caller with plain text has
// to escape it first.
std::string cell(const std::string& css_class, const std::string& text) {
    return "<td class=\"" + css_class + "\">" + text + "</td>";
}

// On a narrow screen the style hides the table's head and writes this label before the value
// instead, so it should read the same as the column's heading.
std::string labelled_cell(const std::string& css_class, const char* label,
                          const std::string& text) {
    return "<td class=\"" + css_class + "\" data-label=\"" + label + "\">" + text + "</td>";
}

// The seven columns here are what the column spans in score_row add up to; a column added or
// removed changes those too.
std::string score_table_start() {
    return "<table>\n<thead><tr>"
           "<th scope=\"col\">Army</th>"
           "<th scope=\"col\">Player</th>"
           "<th class=\"count\" scope=\"col\">Cities</th>"
           "<th class=\"count\" scope=\"col\">Armies</th>"
           "<th scope=\"col\">Social</th>"
           "<th scope=\"col\">Military</th>"
           "<th scope=\"col\">Arkyn</th>"
           "</tr></thead>\n<tbody>\n";
}

std::string score_table_end() {
    return "</tbody>\n</table>\n";
}

std::string score_row(const ScoreLine& line) {
    // The same letters as on the caller's screen: slot 1 is A, slot 10 is J.
    std::string letter(1, static_cast<char>('A' + line.slot - 1));
    std::string mark =
        cell("mark", flag_svg(line.slot) + "<span class=\"letter\">" + letter + "</span>");
    switch (line.kind) {
        // The mark and a cell across six columns fill the seven.
        case ScoreLine::Kind::kNotActive:
            return "<tr class=\"free\">" + mark +
                   "<td class=\"player\" colspan=\"6\">NOT ACTIVE</td></tr>\n";
        // The mark, the name and a cell across five columns fill the seven. The name is still
        // shown, as it is in the text and RIP forms.
        case ScoreLine::Kind::kDefeated:
            return "<tr class=\"defeated\">" + mark + cell("player", html_text(line.name)) +
                   "<td class=\"standing\" colspan=\"5\">DEFEATED!</td></tr>\n";
        case ScoreLine::Kind::kFull:
            break;
    }
    return "<tr class=\"playing\">" + mark + cell("player", html_text(line.name)) +
           labelled_cell("count", "Cities", int_to_string(line.cities)) +
           labelled_cell("count", "Armies", int_to_string(line.armies)) +
           labelled_cell("title", "Social", line.social_title) +
           labelled_cell("title", "Military", line.military_title) +
           labelled_cell("title", "Arkyn", line.arkyn_title) + "</tr>\n";
}

}  // namespace

// Works byte by byte in a single pass, so the ampersand of a reference it has just written is not
// escaped again. One byte may become several, so the space reserved is only a starting size.
std::string html_text(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, a byte from 128 up would be negative and pass the test below for
        // control bytes; as unsigned it keeps its place in the code page.
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) {
            out += '?';
        } else if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"') {
            // Both kinds of quote are replaced, so the result can stand inside a quoted attribute
            // as well as between tags.
            out += "&quot;";
        } else if (c == '\'') {
            out += "&#39;";
        } else {
            out += cp437_glyph(byte);
        }
    }
    return out;
}

std::array<int, 7> flag_cloth_colors(int slot) {
    // A slot out of range gets seven rows of colour 0, black, which is still a valid index into
    // the colours.
    if (slot < 1 || slot > kPlayerSlots) return {0, 0, 0, 0, 0, 0, 0};
    return kFlagCloth[slot - 1];
}

std::string scores_html(const std::array<ScoreLine, kPlayerSlots>& lines,
                        const CalendarDate& date) {
    std::string out = page_start("Tharnwold: Current Scenario") +
                      heading("Tharnwold / Current Scenario", "The standings on", date) +
                      score_table_start();
    // One row for each slot in slot order, free slots included.
    for (const ScoreLine& line : lines) out += score_row(line);
    // The two escaped bytes are a middle dot in UTF-8. The blank after them ends the second
    // escape, which would otherwise take in any hex digit that followed.
    return out + score_table_end() +
           "<nav><a href=\"news.html\">News of the realm</a> \xc2\xb7 "
           "<a href=\"hall.html\">Hall of fame</a></nav>\n" +
           page_end();
}

std::string hall_html(const std::vector<HallRecord>& records, const CalendarDate& date) {
    std::string out = page_start("Tharnwold: Hall of Fame") +
                      heading("Tharnwold / Hall of Fame", "The games that ended, as of", date);
    if (records.empty()) out += "<p>No game has ended yet.</p>\n";
    // latest_games decides which games are shown and in what order; each gets a section of its
    // own.
    for (const HallRecord& record : latest_games(records)) {
        out += "<section>\n<h2>" + html_text(hall_game_title(record)) + "</h2>\n";
        // Without players there is no table, so this branch closes the section itself before going
        // on to the next game.
        if (record.players.empty()) {
            out += "<p>No one held a settlement.</p>\n</section>\n";
            continue;
        }
        out += score_table_start();
        // Turned into a score line, a player of an ended game gets the same row, flag and letter
        // as on the scores page.
        for (const HallPlayer& player : record.players) out += score_row(score_line_of(player));
        out += score_table_end() + "</section>\n";
    }
    return out +
           "<nav><a href=\"scores.html\">The current scenario</a> \xc2\xb7 "
           "<a href=\"news.html\">News of the realm</a></nav>\n" +
           page_end();
}

std::string news_html(const std::vector<NewsEntry>& news, const CalendarDate& date) {
    std::string out = page_start("Tharnwold: News of the Realm") +
                      heading("Tharnwold / News of the Realm", "The latest news on", date);
    if (news.empty()) {
        out += "<p>No news yet.</p>\n";
    } else {
        out += "<ol class=\"news\">\n";
        for (const NewsEntry& entry : news) {
            // The first line is the turn itself and the rest are its events. An entry must hold at
            // least one line, since front() needs one.
            out += "<li><p class=\"turn\">" + html_text(entry.lines.front()) + "</p>";
            // A turn without events gets no list at all, not an empty one.
            if (entry.lines.size() > 1) {
                out += "<ul class=\"events\">";
                for (size_t i = 1; i < entry.lines.size(); ++i) {
                    const std::string& line = entry.lines[i];
                    // The list does the indenting, so leading blanks are dropped: a line indented
                    // by two is taken from index 2. A line of blanks alone finds no text and
                    // becomes an empty item, because substr would throw for that position.
                    size_t text = line.find_first_not_of(' ');
                    out += "<li>" + html_text(text == std::string::npos ? "" : line.substr(text)) +
                           "</li>";
                }
                out += "</ul>";
            }
            out += "</li>\n";
        }
        out += "</ol>\n";
    }
    return out +
           "<nav><a href=\"scores.html\">The current scenario</a> \xc2\xb7 "
           "<a href=\"hall.html\">Hall of fame</a></nav>\n" +
           page_end();
}
