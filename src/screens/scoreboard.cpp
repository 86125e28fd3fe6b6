/*
 * Counts a world's cities and armies into one line per slot and shows the result as a full screen,
 * in RIPscrip or ANSI. score_lines does the counting and settles whether a slot is free, defeated
 * or playing; the drawing code only places what it finds there. show_scoreboard counts once and
 * keeps that result for the first drawing and for a RIP repaint, so both show the same figures. A
 * caller with neither RIP nor ANSI gets no table, only the wait for a key.
 */
#include "screens/scoreboard.h"

#include <array>
#include <string>

#include "door/call/call_info.h"
#include "door/call/text_convert.h"
#include "door/io/door_input.h"
#include "door/io/door_output.h"
#include "door/session.h"
#include "present/rip.h"
#include "present/titles.h"
#include "state/game_state.h"
#include "terminal/pc_colours.h"

namespace {

// The RIP form's columns, in pixels: a name of 20 characters in the table's
// 8-pixel font runs from x 50 to 209, and a blank stands before Cities; a
// title of 10 characters ends a blank before the next title.
constexpr int kRipNameX = 50;
// The name's 20 characters take 160 pixels, so the blank fills 210 to 217 and this column starts
// at 218.
constexpr int kRipCitiesX = 218;
// Six characters of "Cities" and a blank take 56 pixels: 218 + 56 = 274. "DEFEATED!" is wider and
// runs on into this column, which that row leaves empty.
constexpr int kRipArmiesX = 274;
// The Social column starts at 350; ten characters reach 429 and the blank fills 430 to 437.
constexpr int kRipMilitaryX = 438;
constexpr int kRipArkynX = 518;

// Each text is placed by its own column and row, so the line end sent after it does not disturb
// the next one, even on the same row.
void text_at(Session& session, int column, int row, const std::string& text) {
    door_gotoxy(session, column, row);
    door_writeln(session, text);
}

void send_lines(Session& session, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) door_writeln(session, line);
}

// Also used for the repaint, so it has to build the whole screen from the reset on. The button at
// y 275 lies below the tenth slot's row at y 240.
void draw_rip(Session& session, const std::array<ScoreLine, kPlayerSlots>& lines) {
    send_lines(session, scoreboard_rip_opening());
    send_lines(session, scoreboard_rip_table(lines));
    rip_button_style(session, ButtonStyle::kTextItems);
    rip_button(session, 240, 275, "Click to Continue", ' ', ' ');
}

void draw_ansi(Session& session, const std::array<ScoreLine, kPlayerSlots>& lines) {
    door_clear_screen(session);
    door_set_color(session, kYellow, kBlack);
    text_at(session, 1, 1, "Tharnwold / Current Scenario");
    door_set_color(session, kBrown, kBlack);
    text_at(session, 3, 3, "Army");
    text_at(session, kScoreNameColumn, 3, "Player");
    text_at(session, 30, 3, "Cities");
    text_at(session, 37, 3, "Armies");
    text_at(session, 44, 3, "Social");
    text_at(session, 56, 3, "Military");
    text_at(session, 68, 3, "Arkyn");
    for (const ScoreLine& line : lines) {
        // Slot 1 stands on row 5, two below the headings, and slot 10 on row 14, clear of the
        // prompt on row 20.
        int row = line.slot + 4;
        door_set_color(session, kWhite, kCyan);
        // Slots are shown as letters: slot 1 is A, slot 10 is J.
        text_at(session, 3, row, std::string(1, static_cast<char>('A' + line.slot - 1)));
        // Back from the letter's white on cyan, which would otherwise colour the rest of the row.
        door_set_color(session, kBrown, kBlack);
        switch (line.kind) {
            case ScoreLine::Kind::kNotActive:
                text_at(session, kScoreNameColumn, row, "NOT ACTIVE");
                break;
            case ScoreLine::Kind::kDefeated:
                // The name is held as stored, so it goes through name_text here, and through
                // rip_name_text in the RIP form.
                text_at(session, kScoreNameColumn, row, name_text(line.name));
                text_at(session, 30, row, "DEFEATED!");
                break;
            case ScoreLine::Kind::kFull:
                text_at(session, kScoreNameColumn, row, name_text(line.name));
                text_at(session, 30, row, int_to_string(line.cities));
                text_at(session, 37, row, int_to_string(line.armies));
                text_at(session, 44, row, line.social_title);
                door_set_color(session, kBrown, kBlack);
                text_at(session, 56, row, line.military_title);
                door_set_color(session, kBrown, kBlack);
                text_at(session, 68, row, line.arkyn_title);
                break;
        }
    }
    door_set_color(session, kBrown, kBlack);
    door_gotoxy(session, 1, 20);
    door_write(session, "Press");
    door_set_color(session, kYellow, kBlack);
    door_write(session, "[SPC]");
    door_set_color(session, kBrown, kBlack);
    door_writeln(session, " to continue");
}

}  // namespace

// Makes two passes: the map first, for the counts, then the slots, because a slot's kind depends
// on its finished counts. The result is in slot order, slot n at index n - 1.
std::array<ScoreLine, kPlayerSlots> score_lines(const GameState& state) {
    std::array<ScoreLine, kPlayerSlots> lines{};
    // Counted fresh over the whole map; squares of nobody (or of an owner
    // that is no slot) count for no one.
    for (const auto& column : state.map)
        for (const MapCell& cell : column) {
            // Owners count from 1, so this test also keeps the index below inside the array.
            if (cell.owner < 1 || cell.owner > kPlayerSlots) continue;
            ScoreLine& line = lines[cell.owner - 1];
            // The two tests are independent: a settlement with a unit in it adds one city and one
            // army.
            if (cell.population > 0) ++line.cities;
            if (cell.unit != kNoUnit) ++line.armies;
        }
    for (int n = 1; n <= kPlayerSlots; ++n) {
        const PlayerSlot& slot = state.players[n - 1];
        ScoreLine& line = lines[n - 1];
        line.slot = n;
        line.name = slot.name;
        // The line keeps only a pointer to each title, so the text behind it must outlive the
        // line.
        line.social_title = science_title(Science::kSocial, slot.social, TitleFor::kScoreboard);
        line.military_title =
            science_title(Science::kMilitary, slot.military, TitleFor::kScoreboard);
        line.arkyn_title = science_title(Science::kArkyn, slot.arcane, TitleFor::kScoreboard);
        // Only the counts decide defeat, not the slot's status.
        if (slot.name == "none") {
            // Tested before the counts, since a free slot with no squares would otherwise pass for
            // a defeated player. The comparison is exact, capitals included.
            line.kind = ScoreLine::Kind::kNotActive;
        } else if (line.cities == 0 && line.armies == 0) {
            line.kind = ScoreLine::Kind::kDefeated;
        } else {
            // One city or one army is enough to stay in play.
            line.kind = ScoreLine::Kind::kFull;
        }
    }
    return lines;
}

// The number always has two digits in the name, so slot 10 drops the zero that the others need.
// The slot is not checked here.
std::string flag_icon(int slot) {
    return slot == 10 ? "TWFL10" : "TWFL0" + int_to_string(slot);
}

// The reset comes first because it would undo a font or colour set before it.
std::vector<std::string> scoreboard_rip_opening() {
    return {"!|*", "!" + font_style_command(1, 2), "!" + color_command(15)};
}

// Sets its own colour and font before the headings, so it does not depend on what was drawn
// between the opening and the table.
std::vector<std::string> scoreboard_rip_table(const std::array<ScoreLine, kPlayerSlots>& lines) {
    std::vector<std::string> out = {
        "!" + color_command(6),
        "!" + font_style_command(0, 1),
        "!" + text_xy_command(10, 30, "Army"),
        "!" + text_xy_command(kRipNameX, 30, "Player"),
        "!" + text_xy_command(kRipCitiesX, 30, "Cities"),
        "!" + text_xy_command(kRipArmiesX, 30, "Armies"),
        "!" + text_xy_command(350, 30, "Social"),
        "!" + text_xy_command(kRipMilitaryX, 30, "Military"),
        "!" + text_xy_command(kRipArkynX, 30, "Arkyn"),
    };
    for (const ScoreLine& line : lines) {
        // Rows are 20 pixels apart: slot 1 at y 60, slot 10 at y 240, with the headings at y 30.
        int y = 20 * line.slot + 40;
        out.push_back("!" + icon_command(10, y, flag_icon(line.slot)));
        switch (line.kind) {
            case ScoreLine::Kind::kNotActive:
                // In the colour left from before.
                out.push_back("!" + text_xy_command(kRipNameX, y, "NOT ACTIVE"));
                break;
            case ScoreLine::Kind::kDefeated:
                out.push_back("!" + color_command(6));
                out.push_back("!" + text_xy_command(kRipNameX, y, rip_name_text(line.name)));
                out.push_back("!" + text_xy_command(kRipCitiesX, y, "DEFEATED!"));
                break;
            case ScoreLine::Kind::kFull:
                out.push_back("!" + color_command(6));
                out.push_back("!" + text_xy_command(kRipNameX, y, rip_name_text(line.name)));
                out.push_back("!" + text_xy_command(kRipCitiesX, y, int_to_string(line.cities)));
                out.push_back("!" + text_xy_command(kRipArmiesX, y, int_to_string(line.armies)));
                out.push_back("!" + text_xy_command(350, y, line.social_title));
                out.push_back("!" + text_xy_command(kRipMilitaryX, y, line.military_title));
                out.push_back("!" + text_xy_command(kRipArkynX, y, line.arkyn_title));
                break;
        }
    }
    return out;
}

void show_scoreboard(Session& session, const GameState& world) {
    const auto lines = score_lines(world);
    // RIP is tested first, so a call with both modes set gets the RIP form.
    if (session.call.rip_mode) {
        draw_rip(session, lines);
    } else if (session.call.ansi_mode) {
        draw_ansi(session, lines);
    }
    // The function given here refers to the local lines instead of copying them. on_screen is
    // declared after them and so goes away before they do, and it stays in place during the wait
    // for a key.
    RipScreenRepaint on_screen(session, [&session, &lines] {
        // A RIPscrip command is recognised at the start of a line, and a repaint may come while
        // the cursor stands elsewhere.
        rip_line_start(session);
        draw_rip(session, lines);
    });
    wait_for_any_key(session);  // any key, or the button, goes back to the main menu
}
