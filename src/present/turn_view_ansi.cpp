#include "door/call/text_convert.h"
#include "door/io/door_input.h"
#include "door/io/door_output.h"
#include "door/io/file_display.h"
#include "door/session.h"
#include "present/map_view.h"
#include "present/status_panels.h"
#include "present/turn_views.h"
#include "terminal/pc_colours.h"

namespace {

// The aiming cursor: a row of dashes above and below the window square at
// (dx, dy) from the firing unit, or blanks to erase it.
void cursor_rows(Session& session, int dx, int dy, const char* text) {
    door_set_color(session, kLightBlue, kBlack);
    door_gotoxy(session, (dx + 5) * 4, (dy + 5) * 2 - 1);
    door_write(session, text);
    door_gotoxy(session, (dx + 5) * 4, (dy + 5) * 2 + 1);
    door_write(session, text);
}

// A side's row of dice at text row `row`.
void dice_row(const FormWidgets& form, Session& session, const std::vector<int>& faces, int row) {
    for (size_t k = 1; k <= faces.size(); ++k)
        draw_dice(form, session, 45 + 5 * static_cast<int>(k), row, faces[k - 1]);
}

void battle_label(Session& session, const char* label, int row) {
    door_set_color(session, kWhite, kBlack);
    door_gotoxy(session, 45, row);
    door_writeln(session, label);
}

}  // namespace

void AnsiTurnView::start_turn() {
    window_ = MapWindowCache{};
    unit_panel_shown_ = false;
    rank_drawn_.clear();
    door_clear_screen(session_);
}

void AnsiTurnView::show_developing(const std::string& build_label) {
    clear_prompt_area(form_, session_);
    draw_map_frame(form_, session_);
    door_set_color(session_, kYellow, kBlack);
    door_gotoxy(session_, 45, 1);
    door_writeln(session_, "Area is developing");
    door_gotoxy(session_, 45, 2);
    door_writeln(session_, build_label);
    door_gotoxy(session_, 45, 3);
    door_writeln(session_, "Change Build?");
}

void AnsiTurnView::show_aim(int dx, int dy) {
    cursor_rows(session_, dx, dy, "---");
}

// The cursor on the firing unit, or above or below it, shares dashes with
// the centre frame, so erasing it took part of the frame away: the frame
// goes again.
void AnsiTurnView::erase_aim(int, int, int dx, int dy) {
    cursor_rows(session_, dx, dy, "   ");
    if (dx == 0 && dy >= -1 && dy <= 1) draw_map_frame(form_, session_);
}

void AnsiTurnView::show_aim_cancelled() {
    clear_prompt_area(form_, session_);
    door_set_color(session_, kYellow, kBlack);
    door_gotoxy(session_, 45, 2);
    door_writeln(session_, "Attack Cancelled!");
    door_gotoxy(session_, 45, 11);
    door_writeln(session_, "Press a key");
    wait_for_any_key(session_);
}

// The battle reaches below the prompt area, which the next prompt clears:
// the defender's dice go where the square panel stands, so the panel goes
// first; the defender, the outcome and the prompt go once the key is in.
void AnsiTurnView::show_battle(const Battle& battle) {
    clear_prompt_area(form_, session_);
    clear_unit_panel();
    door_gotoxy(session_, 45, 1);
    door_set_color(session_, kRed, kBlack);
    door_writeln(session_, "* WAR! *");
    battle_label(session_, "ATTACKER", 3);
    dice_row(form_, session_, battle.attack_faces, 4);
    battle_label(session_, "DEFENDER", 13);
    dice_row(form_, session_, battle.defence_faces, 14);
    door_gotoxy(session_, 45, 20);
    door_set_color(session_, kRed, kBlack);
    door_writeln(session_, battle.attacker_wins ? "VICTORY!" : "DEFEAT!");
    door_set_color(session_, kWhite, kBlack);
    door_gotoxy(session_, 45, 21);
    door_writeln(session_, "Press any key...");
    wait_for_any_key(session_);
    clear_ansi_rows(session_, 13, 21);
}

void AnsiTurnView::show_spell(const SpellCast& cast) {
    door_gotoxy(session_, 45, 1);
    door_set_color(session_, kYellow, kBlack);
    door_writeln(session_, cast.title);
    if (!cast.count_text.empty()) {
        door_gotoxy(session_, 45, 3);
        door_set_color(session_, kLightBlue, kBlack);
        door_writeln(session_, int_to_string(cast.count) + cast.count_text);
    }
}

void AnsiTurnView::show_spell_aborted() {
    door_gotoxy(session_, 45, 1);
    door_set_color(session_, kYellow, kBlack);
    door_writeln(session_, "Spell Casting Aborted");
}

void AnsiTurnView::acknowledge_spell() {
    door_gotoxy(session_, 45, 10);
    door_set_color(session_, kYellow, kBlack);
    door_writeln(session_, "Press a key");
    wait_for_any_key(session_);
}

// Rows 9 and 10, below the menu's last item.
void AnsiTurnView::show_no_spell(NoSpell reason, int16_t pool) {
    door_set_color(session_, kYellow, kBlack);
    for (int line = 1; line <= 2; ++line) {
        door_gotoxy(session_, 45, 8 + line);
        door_writeln(session_, no_spell_line(reason, pool, line));
    }
}

void AnsiTurnView::show_sign_in(SignInScreen screen) {
    door_show_file(session_, screen_file(screen, ".ANS"), FilePaging::kNonstop);
    wait_after(screen);
}

void PlainTurnView::start_turn() {
    window_ = MapWindowCache{};
    unit_panel_shown_ = false;
    rank_drawn_.clear();
}

void PlainTurnView::show_developing(const std::string&) {}

void PlainTurnView::show_aim(int, int) {}

void PlainTurnView::erase_aim(int, int, int, int) {}

void PlainTurnView::show_aim_cancelled() {
    wait_for_any_key(session_);
}

void PlainTurnView::show_battle(const Battle& battle) {
    dice_row(form_, session_, battle.attack_faces, 4);
    dice_row(form_, session_, battle.defence_faces, 14);
    wait_for_any_key(session_);
}

void PlainTurnView::show_spell(const SpellCast&) {}

void PlainTurnView::show_spell_aborted() {}

void PlainTurnView::acknowledge_spell() {
    wait_for_any_key(session_);
}

void PlainTurnView::show_no_spell(NoSpell, int16_t) {}

// Without ANSI only the full game's screen goes out, in its ANSI form.
void PlainTurnView::show_sign_in(SignInScreen screen) {
    if (screen == SignInScreen::kGameFull)
        door_show_file(session_, screen_file(screen, ".ANS"), FilePaging::kNonstop);
    wait_after(screen);
}
